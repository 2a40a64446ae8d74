// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's metadata file and the summary computed with it: every quantity present
// exactly when what it needs is, never a 0 in place of an unknown, the blank never
// taking a count below 0.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Errors.h"
#include "reports/SampleMetadata.h"
#include "reports/SampleSummary.h"
#include "reports/TidyTables.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

// A mosaic of two 16 x 16 tiles of 5 µm pixels: 2 × 0.08² = 0.0128 mm² analysed.
Workspace TwoTiles() {
  Workspace ws;
  ws.Mosaic.FPAsize = 16;
  ws.Mosaic.FPAresolution = 5;
  ws.Mosaic.FPAtiles = {TileType{"a", 0, 0, 0, 0}, TileType{"b", 16, 0, 1, 0}};
  ws.Mosaic.mTileMin = 0;
  ws.Mosaic.nTileMin = 0;
  ws.Mosaic.ActiveTiles.Resize(2, 1, 1);
  return ws;
}

ReportParticle Particle(const std::string& polymer, const std::string& sizeClass, bool fibre,
                        double massNg = 1) {
  ReportParticle p;
  p.Polymer = polymer;
  p.SizeClass = sizeClass;
  p.Fibre = fibre;
  p.MassNg = massNg;
  return p;
}

TEST(SampleMetadata, ReadsEveryKeyAndRefusesBadFilesByName) {
  const SampleMetadata m = ParseSampleMetadata(
      R"({"sample_name": "Lake A", "volume": 500, "volume_unit": "mL", "filter_diameter_mm": 25,
          "fraction_analysed": 0.25, "blank_project": "b/blank.ini"})",
      "dir/p.sample.json");
  EXPECT_EQ(*m.SampleName, "Lake A");
  EXPECT_EQ(*m.Volume, 500);
  EXPECT_EQ(*BlankProjectPath(m), "dir/b/blank.ini");
  EXPECT_EQ(SampleMetadataPath("dir/p.ini"), "dir/p.sample.json");
  const SampleQuantities q = QuantitiesOf(m, TwoTiles().Mosaic, "p");
  EXPECT_DOUBLE_EQ(*q.VolumeL, 0.5);
  EXPECT_NEAR(*q.FilterAreaMm2, std::numbers::pi / 4 * 625, 1e-9);
  EXPECT_EQ(*q.Fraction, 0.25);
  EXPECT_FALSE(q.FractionComputed);

  struct Bad {
    const char* text;
    const char* says;
  };
  const std::vector<Bad> cases = {
      {"{", "is not JSON"},
      {"[1]", "one JSON object"},
      {R"({"volume": 1e999, "volume_unit": "L"})", "a number too large"},
      {R"({"volume": "2"})", "\"volume\" must be a number"},
      {R"({"volume": 0, "volume_unit": "L"})", "\"volume\" is 0, but must be above 0"},
      {R"({"volume": 2, "volume_unit": "kg"})", "\"volume_unit\" is \"kg\""},
      {R"({"volume": 2})", "go together"},
      {R"({"fraction_analysed": 1.5})", "at most 1"},
      {R"({"filter_diameter_mm": -25})", "\"filter_diameter_mm\" is -25"},
      {R"({"sample_name": ""})", "\"sample_name\" is empty"},
      {R"({"volumen": 2})", "unknown key \"volumen\""},
  };
  for (const Bad& c : cases) {
    try {
      ParseSampleMetadata(c.text, "p.sample.json");
      ADD_FAILURE() << c.text << " was taken";
    } catch (const Error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("'p.sample.json'"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  test::TempDir dir;
  EXPECT_THROW(ReadSampleMetadata(dir / "missing.sample.json"), IoError);
  EXPECT_FALSE(ReadSampleMetadataOf(dir / "p.ini").SampleName);  // no sidecar: no metadata
}

TEST(SampleSummary, QuantitiesNeedTheirMetadata) {
  const double area = 0.0128;  // mm² of the two tiles
  struct Case {
    const char* json;
    std::optional<double> fraction, countFilter, perL;
  };
  // Three particles in the analysed area.
  const std::vector<Case> cases = {
      {"{}", {}, {}, {}},
      {R"({"volume": 2, "volume_unit": "L"})", {}, {}, {}},
      {R"({"fraction_analysed": 0.5})", 0.5, 6, {}},
      {R"({"fraction_analysed": 0.5, "volume": 2, "volume_unit": "L"})", 0.5, 6, 3},
      {R"({"fraction_analysed": 0.5, "volume": 250, "volume_unit": "mL"})", 0.5, 6, 24},
      {R"({"filter_area_mm2": 1.28, "volume": 2, "volume_unit": "L"})", 0.01, 300, 150},
      // The effective area wins over the diameter.
      {R"({"filter_area_mm2": 1.28, "filter_diameter_mm": 25})", 0.01, 300, {}},
      {R"({"filter_diameter_mm": 1})",
       area / (std::numbers::pi / 4),
       3 / (area / (std::numbers::pi / 4)),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const SampleQuantities q =
        QuantitiesOf(ParseSampleMetadata(c.json, "s.json"), TwoTiles().Mosaic, "p");
    EXPECT_EQ(q.SampleName, "p");
    EXPECT_NEAR(q.AnalysedAreaMm2, area, 1e-15);
    ASSERT_EQ(q.Fraction.has_value(), c.fraction.has_value());
    if (c.fraction) {
      EXPECT_NEAR(*q.Fraction, *c.fraction, 1e-12);
    }
    const std::vector<SummaryRow> rows =
        SummarizeSample({Particle("PE", "10-20", false), Particle("PE", "10-20", false, 2),
                         Particle("PE", "10-20", false)},
                        q, std::nullopt, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Count, 3);
    EXPECT_EQ(rows[0].MassNg, 4);
    EXPECT_FALSE(rows[0].BlankSubtracted);
    ASSERT_EQ(rows[0].CountFilter.has_value(), c.countFilter.has_value());
    if (c.countFilter) {
      EXPECT_NEAR(*rows[0].CountFilter, *c.countFilter, 1e-9);
    }
    ASSERT_EQ(rows[0].ConcentrationPerL.has_value(), c.perL.has_value());
    if (c.perL) {
      EXPECT_NEAR(*rows[0].ConcentrationPerL, *c.perL, 1e-9);
    }
    // Unknown stays empty in the table, never 0.
    const std::string csv = TidyCsvRows(rows);
    EXPECT_EQ(csv.find(",0,"), std::string::npos) << csv;
  }
  // An analysed area larger than the filter is a mistake in the file, not a fraction above 1.
  EXPECT_THROW(QuantitiesOf(ParseSampleMetadata(R"({"filter_area_mm2": 0.01})", "s.json"),
                            TwoTiles().Mosaic, "p"),
               RangeError);
}

TEST(SampleSummary, TheBlankNeverTakesACountBelowZero) {
  SampleQuantities sample;
  sample.SampleName = "S";
  sample.Fraction = 0.5;
  sample.VolumeL = 2;
  BlankSample blank;
  blank.Quantities.Fraction = 0.25;
  // Sample: 3 PE fragments 10-20, 1 PP fibre 20-50. Blank: 1 PE fragment 10-20, 2 PP
  // fibres 20-50, 1 PS fragment below.
  blank.Particles = {Particle("PE", "10-20", false), Particle("PP", "20-50", true),
                     Particle("PP", "20-50", true), Particle("PS", "below", false)};
  const std::vector<SummaryRow> rows =
      SummarizeSample({Particle("PP", "20-50", true), Particle("PE", "10-20", false),
                       Particle("PE", "10-20", false), Particle("PE", "10-20", false)},
                      sample, blank, {});
  ASSERT_EQ(rows.size(), 3u);
  struct Want {
    const char *polymer, *cls, *shape;
    int count, blank, net;
    double filter;
  };
  // On the filter: 3 / 0.5 − 1 / 0.25 = 2; 1 / 0.5 − 2 / 0.25 < 0 → 0; 0 − 4 → 0.
  const std::vector<Want> want = {{"PE", "10-20", "fragment", 3, 1, 2, 2},
                                  {"PP", "20-50", "fibre", 1, 2, 0, 0},
                                  {"PS", "below", "fragment", 0, 1, 0, 0}};
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(want[k].polymer);
    EXPECT_EQ(rows[k].Polymer, want[k].polymer);
    EXPECT_EQ(rows[k].SizeClass, want[k].cls);
    EXPECT_EQ(rows[k].Shape, want[k].shape);
    EXPECT_EQ(rows[k].Count, want[k].count);
    EXPECT_EQ(*rows[k].BlankCount, want[k].blank);
    EXPECT_EQ(rows[k].CountNet, want[k].net);
    EXPECT_DOUBLE_EQ(*rows[k].CountFilter, want[k].filter);
    EXPECT_DOUBLE_EQ(*rows[k].ConcentrationPerL, want[k].filter / 2);
    EXPECT_TRUE(rows[k].BlankSubtracted);
  }
  // A blank whose analysed fraction is unknown cannot be scaled to its filter: the filter
  // count is left out rather than guessed, the net count stays.
  blank.Quantities.Fraction.reset();
  const std::vector<SummaryRow> unknown =
      SummarizeSample({Particle("PE", "10-20", false)}, sample, blank, {});
  EXPECT_FALSE(unknown[0].CountFilter);
  EXPECT_FALSE(unknown[0].ConcentrationPerL);
  EXPECT_EQ(unknown[0].CountNet, 0);
}

TEST(SampleSummary, RowsRunByPolymerThenClassThenShape) {
  SampleQuantities q;
  q.SampleName = "a,b";  // a comma: the CSV field is quoted
  const std::vector<SummaryRow> rows =
      SummarizeSample({Particle("PP", "above", false), Particle("PE", "20-50", false),
                       Particle("PE", "below", false), Particle("PE", "20-50", true)},
                      q, std::nullopt, {});
  std::vector<std::string> order;
  for (const SummaryRow& r : rows) order.push_back(r.Polymer + " " + r.SizeClass + " " + r.Shape);
  EXPECT_EQ(order, (std::vector<std::string>{"PE below fragment", "PE 20-50 fibre",
                                             "PE 20-50 fragment", "PP above fragment"}));
  EXPECT_EQ(TidyCsv(rows).substr(0, TidyCsvHeader().size()),
            "sample,polymer,size_class,shape,count,mass_ng,blank_count,count_net,count_filter,"
            "concentration_per_l,blank_subtracted,count_low,count_high,count_filter_low,"
            "count_filter_high,concentration_per_l_low,concentration_per_l_high,lod_count,"
            "loq_count,below_lod,lod_method,recovery,count_filter_corrected,"
            "concentration_per_l_corrected,recovery_corrected\r\n");
  EXPECT_EQ(
      TidyCsvRows({rows[0]}),
      "\"a,b\",PE,below,fragment,1,1,,1,,,false,0.02531780798,5.571643391,,,,,,,,,,,,false\r\n");
  EXPECT_EQ(
      SummaryRowJson(rows[0]).dump(),
      R"({"sample":"a,b","polymer":"PE","size_class":"below","shape":"fragment","count":1,)"
      R"("mass_ng":1.0,"blank_count":null,"count_net":1,"count_filter":null,)"
      R"("concentration_per_l":null,"blank_subtracted":false,"count_low":0.025317807984289897,)"
      R"("count_high":5.571643390938897,"count_filter_low":null,"count_filter_high":null,)"
      R"("concentration_per_l_low":null,"concentration_per_l_high":null,"lod_count":null,)"
      R"("loq_count":null,"below_lod":null,"lod_method":null,"recovery":null,)"
      R"("count_filter_corrected":null,"concentration_per_l_corrected":null,)"
      R"("recovery_corrected":false})");
}

// A name from a file that a spreadsheet would run as a formula is written as text; a
// negative number stays a number.
TEST(SampleSummary, TextCellsThatWouldStartAFormulaTakeAnApostrophe) {
  for (const char first : {'=', '+', '-', '@', '\t', '\r'}) {
    const std::string name = std::string(1, first) + "HYPERLINK(x)";
    const std::string quoted = first == '\r' ? "\"'" + name + "\"" : "'" + name;
    SummaryRow row;
    row.Sample = name;
    row.Polymer = name;
    row.MassNg = -2.5;
    EXPECT_EQ(TidyCsvRows({row}),
              quoted + "," + quoted + ",,,0,-2.5,,0,,,false,0,0,,,,,,,,,,,,false\r\n")
        << int(first);
    ReportParticle p;
    p.Id = "MP_1";
    p.Polymer = name;
    p.CentreXUm = -1;
    const std::string csv = ExtendedParticlesCsv(name, {p});
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, 2 * quoted.size() + 12),
              quoted + ",MP_1," + quoted + ",true,")
        << int(first);
    EXPECT_NE(csv.find(",-1,"), std::string::npos) << csv;
  }
}

}  // namespace
}  // namespace pelora
