// SPDX-License-Identifier: GPL-3.0-or-later
// The outline of a particle's pixels: rings that enclose exactly its pixels, holes as inner
// rings, pixels meeting at a corner as separate parts, and the GeoJSON made of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "reports/ParticleOutlines.h"

namespace pelora {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

std::vector<OutlinePart> Outline(const Pixels& p) {
  std::vector<std::int32_t> x, y;
  for (auto [px, py] : p) x.push_back(px), y.push_back(py);
  return PixelOutline(x, y);
}

// Even-odd over every ring of every part: whether the centre of pixel (x, y) is covered.
bool Covered(const std::vector<OutlinePart>& parts, int x, int y) {
  bool in = false;
  auto cross = [&](const Ring& r) {
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
      const double xi = double(r[i].X), yi = double(r[i].Y), xj = double(r[j].X),
                   yj = double(r[j].Y), px = x + 0.5, py = y + 0.5;
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
  };
  for (const OutlinePart& p : parts) {
    cross(p.Outer);
    for (const Ring& h : p.Holes) cross(h);
  }
  return in;
}

TEST(ParticleOutlines, HandDrawnShapes) {
  struct Case {
    const char* name;
    Pixels pixels;
    std::size_t parts, holes, outerCorners;
  };
  const std::vector<Case> cases = {
      {"one pixel", {{0, 0}}, 1, 0, 4},
      {"row of three", {{0, 0}, {1, 0}, {2, 0}}, 1, 0, 4},
      {"L", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, 1, 0, 6},
      {"ring around one empty pixel",
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
       1,
       1,
       4},
      {"two pixels meeting at a corner", {{0, 0}, {1, 1}}, 2, 0, 4},
      {"the other diagonal", {{1, 0}, {0, 1}}, 2, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OutlinePart> parts = Outline(c.pixels);
    ASSERT_EQ(parts.size(), c.parts);
    std::size_t holes = 0;
    for (const OutlinePart& p : parts) {
      EXPECT_GT(RingArea2(p.Outer), 0);  // outer rings counter-clockwise
      EXPECT_EQ(p.Outer.size(), c.outerCorners);
      for (const Ring& h : p.Holes) EXPECT_LT(RingArea2(h), 0);  // holes clockwise
      holes += p.Holes.size();
    }
    EXPECT_EQ(holes, c.holes);
  }
  EXPECT_EQ(Outline({{0, 0}})[0].Outer,
            (Ring{GridPoint{0, 0}, GridPoint{1, 0}, GridPoint{1, 1}, GridPoint{0, 1}}));
}

TEST(ParticleOutlines, RingsEncloseExactlyThePixelsOfRandomBlobs) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 100; ++trial) {
    SCOPED_TRACE(trial);
    std::set<std::pair<int, int>> set;
    std::uniform_int_distribution<int> coord(0, 9);
    for (int k = 0; k < 45; ++k) set.insert({coord(rng), coord(rng)});
    const std::vector<OutlinePart> parts = Outline(Pixels(set.begin(), set.end()));
    std::int64_t area = 0;
    for (const OutlinePart& p : parts) {
      area += RingArea2(p.Outer);
      for (const Ring& h : p.Holes) area += RingArea2(h);
      // No ring visits a corner twice: rings meeting at a corner are cut apart there.
      std::vector<Ring> rings = p.Holes;
      rings.push_back(p.Outer);
      for (const Ring& r : rings) {
        std::set<std::pair<std::int64_t, std::int64_t>> corners;
        for (const GridPoint& g : r) EXPECT_TRUE(corners.insert({g.X, g.Y}).second);
      }
    }
    EXPECT_EQ(area, 2 * static_cast<std::int64_t>(set.size()));
    for (int x = -1; x <= 10; ++x)
      for (int y = -1; y <= 10; ++y)
        EXPECT_EQ(Covered(parts, x, y), set.count({x, y}) > 0) << x << "," << y;
  }
}

TEST(ParticleOutlines, GeoJsonInMicrometresWithTheParticlesProperties) {
  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5;
  aMPtype ring;  // a ring of 8 pixels around (11, 21), and a pair meeting at a corner
  for (int x = 10; x <= 12; ++x)
    for (int y = 20; y <= 22; ++y)
      if (x != 11 || y != 21) ring.x.push_back(x), ring.y.push_back(y);
  aMPtype pair;
  pair.x = {0, 1};
  pair.y = {0, 1};
  ws.Particles.MPlist = {ring, pair};
  ReportParticle a, b;
  a.Id = "MP_1", a.Index = 0, a.Polymer = "PE", a.SizeClass = "10-20", a.Score = 0.9;
  b.Id = "MP_2", b.Index = 1, b.Polymer = "PP", b.SizeClass = "below", b.Fibre = true;
  const nlohmann::json j = nlohmann::json::parse(ParticlesGeoJson(ws.Mosaic, ws.Particles, {a, b}));
  EXPECT_EQ(j["type"], "FeatureCollection");
  ASSERT_EQ(j["features"].size(), 2u);
  const auto& f = j["features"][0];
  EXPECT_EQ(f["properties"]["polymer"], "PE");
  EXPECT_EQ(f["properties"]["size_class"], "10-20");
  EXPECT_EQ(f["properties"]["shape"], "fragment");
  EXPECT_EQ(f["properties"]["score"], 0.9);
  EXPECT_EQ(f["geometry"]["type"], "Polygon");
  // Outer ring and hole, closed; pixel x's square spans (x ± 0.5) × 5.5 µm.
  const auto& rings = f["geometry"]["coordinates"];
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].size(), 5u);
  EXPECT_EQ(rings[0][0], rings[0][4]);
  EXPECT_EQ(rings[0][0], nlohmann::json::parse("[52.25, 107.25]"));
  EXPECT_EQ(rings[1].size(), 5u);
  const auto& g = j["features"][1];
  EXPECT_EQ(g["properties"]["shape"], "fibre");
  EXPECT_EQ(g["geometry"]["type"], "MultiPolygon");
  EXPECT_EQ(g["geometry"]["coordinates"].size(), 2u);
}

}  // namespace
}  // namespace pelora
