// SPDX-License-Identifier: GPL-3.0-or-later
// Known particles as GeoJSON outlines: the pixels whose centres an outline holds (a hole
// leaves its own out), and each fault named with the file and the feature.
#include "reports/TruthGeoJson.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

TEST(TruthGeoJson, AnOutlineHoldsThePixelsOfItsCentres) {
  test::TempDir dir;
  // At 10 µm a pixel: a square from -5 to 25 µm (pixels 0 to 2 both ways) with the middle
  // pixel's square as a hole; a MultiPolygon of one pixel at (5, 0), its id the Feature's.
  test::WriteBytes(dir / "k.geojson", R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {"id": "ring", "polymer": "PS"},
     "geometry": {"type": "Polygon", "coordinates": [
       [[-5, -5], [25, -5], [25, 25], [-5, 25], [-5, -5]],
       [[5, 5], [5, 15], [15, 15], [15, 5], [5, 5]]]}},
    {"type": "Feature", "id": 7, "properties": {"polymer": "pe"},
     "geometry": {"type": "MultiPolygon", "coordinates": [[[[45, -5], [55, -5], [55, 5],
       [45, 5]]]]}}]})");
  const std::vector<TruthParticle> k = ReadTruthGeoJson(dir / "k.geojson", 10);
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0].Id, "ring");
  EXPECT_EQ(k[0].Polymer, "PS");
  EXPECT_EQ(k[0].Pixels, (std::vector<std::pair<int, int>>{
                             {0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(k[1].Id, "7");
  EXPECT_EQ(k[1].Pixels, (std::vector<std::pair<int, int>>{{5, 0}}));
}

TEST(TruthGeoJson, FaultsNameTheFileAndFeature) {
  test::TempDir dir;
  const std::string square = R"("geometry": {"type": "Polygon", "coordinates": [[[-5, -5],
    [5, -5], [5, 5], [-5, 5]]]})";
  struct Case {
    std::string text;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{
           {"[1, 2]", "is no GeoJSON FeatureCollection"},
           {R"({"type": "FeatureCollection", "features": [{"properties": {}, )" + square + "}]}",
            "feature 1: no \"polymer\""},
           {R"({"type": "FeatureCollection", "features": [{"properties": {"polymer": "pe"},
              "geometry": {"type": "Point", "coordinates": [0, 0]}}]})",
            "no Polygon or MultiPolygon"},
           {R"({"type": "FeatureCollection", "features": [{"properties": {"polymer": "pe"},
              "geometry": {"type": "Polygon", "coordinates": [[[1, 1], [2, 1], [2, 2]]]}}]})",
            "holds no pixel centre"},
           {R"({"type": "FeatureCollection", "features": [{"properties": {"polymer": "pe"}, )" +
                square + R"(}, {"properties": {"polymer": "pp"}, )" + square + "}]}",
            "feature 2: pixel 0:0 belongs to another"}}) {
    test::WriteBytes(dir / "bad.geojson", c.text);
    try {
      ReadTruthGeoJson(dir / "bad.geojson", 10);
      ADD_FAILURE() << c.text;
    } catch (const ConvertError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.geojson"), std::string::npos) << what;
      EXPECT_NE(what.find(c.shown), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace pelora
