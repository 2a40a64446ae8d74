// SPDX-License-Identifier: GPL-3.0-or-later
// The report's files from a mosaic of one 2 x 2 tile and two references: the ENVI image's
// bands and line order, a figure handed in as bytes, and a failure that writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "reports/SampleReport.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

class SampleReportFiles : public ::testing::Test {
 public:
  test::TempDir dir;
  Workspace ws;
  void SetUp() override {
    ws.Mosaic.FPAsize = 2;
    ws.Mosaic.FPAresolution = 10;
    ws.Mosaic.FPAtiles = {TileType{"t.spe", 0, 0, 0, 0}};
    ws.Mosaic.mTileMin = ws.Mosaic.nTileMin = 0;
    ws.Mosaic.ActiveTiles.Resize(1, 1, 1);
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 2;
    ws.Mosaic.OverviewMap.Resize(2, 2, 1.0f);  // every pixel measured and analysed
    ws.Project.ProjectFileName = dir / "p.ini";
    ws.Library.RefSpec.resize(3);
    ws.Library.RefSpec[0].Heading = "PE";
    ws.Library.RefSpec[1].Heading = "skipped";
    ws.Library.RefSpec[2].Heading = "PP";
    ws.Library.RefSpecChecked = {true, false, true};
    ws.Analysis.ProbFiles = {dir / "p0.prp", "", dir / "p2.prp"};
    // meanProb of pixel (i, j) = band / 4 + i / 10 + j / 100, entry (i, j) at i * 2 + j.
    for (int band : {0, 2}) {
      std::vector<ProbabilityType> entries(4);
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          entries[i * 2 + j].meanProb = band / 4.0f + i / 10.0f + j / 100.0f;
      const std::vector<std::uint8_t> bytes = EncodeProbTile(entries);
      test::WriteBytes(ws.Analysis.ProbFiles[band], std::string(bytes.begin(), bytes.end()));
    }
    aMPtype mp;  // two pixels side by side: 20 x 10 µm
    mp.MP = true;
    mp.x = {0, 1};
    mp.y = {0, 0};
    mp.Mass = 2000;
    ws.Particles.MPlist = {mp};
  }
};

TEST_F(SampleReportFiles, EnviBandsFigureBytesAndThePageLast) {
  const SampleReport report = MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library,
                                               ws.Particles, ws.Project, {}, std::nullopt, {});
  ASSERT_EQ(report.Rows.size(), 1u);
  EXPECT_EQ(report.Rows[0].SizeClass, "20-50");  // max Feret √(20² + 10²) = 22.4 µm
  EXPECT_EQ(report.Rows[0].Shape, "fragment");
  EXPECT_DOUBLE_EQ(report.Rows[0].MassNg, 2);
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
  const std::vector<std::string> written =
      WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project, report,
                        dir / "rep", "1.0", {{"charts/bars.png", "Bars", png}});
  const std::string rep = dir.Path() + "rep/";
  EXPECT_EQ(written, (std::vector<std::string>{
                         rep + "summary.csv", rep + "summary.json", rep + "particles_extended.csv",
                         rep + "particles.geojson", rep + "data_template_particles.csv",
                         rep + "probability_maps.dat", rep + "probability_maps.hdr",
                         rep + "bars.png", rep + "report.html"}));
  EXPECT_EQ(test::ReadBytes(rep + "bars.png"), png);
  EXPECT_NE(test::ReadBytes(rep + "report.html").find("data:image/png;base64," + Base64(png)),
            std::string::npos);
  EXPECT_NE(test::ReadBytes(rep + "probability_maps.hdr").find("bands = 2\n"), std::string::npos);
  EXPECT_NE(test::ReadBytes(rep + "probability_maps.hdr").find("band names = {PE, PP}"),
            std::string::npos);
  // Band-sequential, line 0 the top of the map (y = 1), sample 0 its left (x = 0).
  const std::string dat = test::ReadBytes(rep + "probability_maps.dat");
  ASSERT_EQ(dat.size(), 2u * 2 * 2 * 4);
  std::vector<float> v(8);
  std::memcpy(v.data(), dat.data(), dat.size());
  const std::vector<float> want = {0.01f, 0.11f, 0.0f, 0.1f, 0.51f, 0.61f, 0.5f, 0.6f};
  for (std::size_t k = 0; k < v.size(); ++k) EXPECT_FLOAT_EQ(v[k], want[k]) << k;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rep), {}), 9);
}

// Only what was measured and analysed carries a probability; the rest is the ignore value, so
// that no tool reads padding as "measured, and not this polymer". The area is the measured
// pixels', unless the machine data does not say what they are.
TEST_F(SampleReportFiles, CellsWithoutAMeasurementAndTheAreaOfTheMeasuredOnes) {
  ws.Mosaic.Measured = {2, 1, 0, 0};   // row y = 1 of the tile is padding
  ws.Mosaic.OverviewMap(1, 0) = 0.0f;  // and the overview mask leaves pixel (1, 0) out
  const SampleReport report = MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library,
                                               ws.Particles, ws.Project, {}, std::nullopt, {});
  EXPECT_NEAR(report.Sample.AnalysedAreaMm2, 2 * 10e-3 * 10e-3, 1e-18);
  EXPECT_TRUE(report.Sample.AreaNote.empty());
  WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project, report,
                    dir / "rep", "1.0");
  const std::string hdr = test::ReadBytes(dir / "rep/probability_maps.hdr");
  // The upper-left corner of the first pixel: half a pixel left of x = 0, above y = 1.
  EXPECT_NE(hdr.find("\nmap info = {Arbitrary, 1, 1, -5, 15, 10, 10, units=Micrometers}\n"),
            std::string::npos)
      << hdr;
  EXPECT_NE(hdr.find("\ndata ignore value = -1\n"), std::string::npos) << hdr;
  const std::string dat = test::ReadBytes(dir / "rep/probability_maps.dat");
  ASSERT_EQ(dat.size(), 2u * 2 * 2 * 4);
  std::vector<float> v(8);
  std::memcpy(v.data(), dat.data(), dat.size());
  const std::vector<float> want = {-1, -1, 0.0f, -1, -1, -1, 0.5f, -1};
  for (std::size_t k = 0; k < v.size(); ++k) EXPECT_FLOAT_EQ(v[k], want[k]) << k;

  ws.Mosaic.Measured = {};
  ws.Mosaic.Measured.Unknown = true;  // tiles converted before the measured size was recorded
  const SampleReport whole = MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles,
                                              ws.Project, {}, std::nullopt, {});
  EXPECT_NEAR(whole.Sample.AnalysedAreaMm2, 4 * 10e-3 * 10e-3, 1e-18);
  EXPECT_NE(whole.Sample.AreaNote.find("counts the active tiles whole"), std::string::npos);
}

// The figures are made while the probability maps' bands are written: a figure that fails
// leaves no band behind, here in a folder of other files, where the report is committed among
// them; made, the figure goes in beside the tables and the maps.
TEST_F(SampleReportFiles, FiguresMadeWhileTheBandsAreWritten) {
  const SampleReport report = MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library,
                                               ws.Particles, ws.Project, {}, std::nullopt, {});
  const std::string folder = dir / "shared";
  std::filesystem::create_directory(folder);
  test::WriteBytes(folder + "/notes.txt", "mine");
  auto entries = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };
  EXPECT_THROW(WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project,
                                 report, folder, "1.0", {"map.png"},
                                 [&]() -> std::vector<HtmlFigure> {
                                   // Fails once the bands' file is there to be removed.
                                   while (entries() < 2) std::this_thread::yield();
                                   throw IoError("map.png: cannot be painted");
                                 }),
               IoError);
  EXPECT_EQ(entries(), 1);
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "map";
  const std::vector<std::string> written =
      WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project, report,
                        folder, "1.0", {"map.png"}, [&] {
                          return std::vector<HtmlFigure>{{"map.png", "Map", png}};
                        });
  EXPECT_EQ(written.at(5), folder + "/probability_maps.dat");
  EXPECT_EQ(test::ReadBytes(folder + "/map.png"), png);
  EXPECT_EQ(test::ReadBytes(folder + "/probability_maps.dat").size(), 2u * 2 * 2 * 4);
  EXPECT_EQ(test::ReadBytes(folder + "/notes.txt"), "mine");
  EXPECT_EQ(entries(), 10);
}

TEST_F(SampleReportFiles, AFailureLeavesTheEarlierReport) {
  const SampleReport report = MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library,
                                               ws.Particles, ws.Project, {}, std::nullopt, {});
  WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project, report,
                    dir / "rep", "1.0");
  const std::string csv = test::ReadBytes(dir / "rep/summary.csv");
  ws.Particles.MPlist.clear();
  const SampleReport empty = MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles,
                                              ws.Project, {}, std::nullopt, {});
  // A missing probability file is found after the tables are made: none of them takes its place.
  std::filesystem::remove(ws.Analysis.ProbFiles[2]);
  EXPECT_THROW(WriteSampleReport(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, ws.Project,
                                 empty, dir / "rep", "1.0"),
               IoError);
  EXPECT_EQ(test::ReadBytes(dir / "rep/summary.csv"), csv);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() + "rep"), {}), 8);
  // Bad settings are refused before anything is made.
  ReportOptions bad;
  bad.SizeEdges = {50, 20};
  EXPECT_THROW(MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, ws.Project,
                                {}, std::nullopt, bad),
               RangeError);
  bad = {};
  bad.FibreRatio = 0.5;
  EXPECT_THROW(MakeSampleReport(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, ws.Project,
                                {}, std::nullopt, bad),
               RangeError);
}

}  // namespace
}  // namespace pelora
