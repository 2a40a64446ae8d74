// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli analyze, probmap and reweight, run as a script runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/CorrelationAnalysis.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "library/RefSpecLoader.h"
#include "project/ProjectFile.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

using test::CliRun;

// A generated sample of 2 x 1 tiles of 16 pixels with its library (11 references).
class AnalysisCommands : public ::testing::Test {
 public:
  test::TempDir dir;
  const std::string tiles = "s/demo_xy_0000_0000.spe s/demo_xy_0001_0000.spe";
  void SetUp() override {
    ASSERT_EQ(Cli("demo-data --tiles 2x1 --fpa 16 --bands 120 s").status, 0);
  }
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir.Path() + name); }

  // The analysis with a project saved, through the same core the desktop calls.
  std::string AnalysedProject() {
    Workspace ws;
    TestHost host;
    ws.User.DefaultsFileName = dir / "u.usd";
    EXPECT_TRUE(
        LoadConvertedMosaic(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host,
                            {dir / "s/demo_xy_0000_0000.spe", dir / "s/demo_xy_0001_0000.spe"}));
    host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
    EXPECT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host,
                               dir / "s/DemoReferenceSpectra.txt"));
    AnalysisRequest request;
    request.Origin = AnalysisOrigin::Given;
    request.GivenProjectName = dir / "s/p.ini";
    request.Checked.assign(ws.Library.RefSpec.size(), false);
    request.Checked[1] = request.Checked[4] = true;
    request.Weights = {{{"0", "1", "1"}, {"0", "1", "1"}}};
    request.LoadTile = LoadAnalysisTile;
    request.SaveProject = [](Workspace& w, Host& h) { SaveActiveProject(w, h); };
    EXPECT_TRUE(AnalyzeTiles(ws, host, request).Completed);
    return ws.Project.ProjectFileName;
  }
};

TEST_F(AnalysisCommands, AnalyzeWritesOneFilePerCheckedReferenceBesideTheFirstTile) {
  CliRun r =
      Cli("analyze --library s/DemoReferenceSpectra.txt --check 1,4 --ranges 3100,2700,1800,1000 "
          "--weights 0,1,1,0,1,1 " +
          tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\tHDPE\ts/Prob1.prp\n4\tPET\ts/Prob4.prp\n");
  EXPECT_EQ(FileSize(dir / "s/Prob1.prp"), 2 * 13312u);
  EXPECT_EQ(FileSize(dir / "s/Prob4.prp"), 2 * 13312u);
  EXPECT_FALSE(Exists("s/Prob0.prp"));

  r = Cli("analyze --library s/DemoReferenceSpectra.txt --whole-range " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Exists("s/Prob10.prp"));
}

TEST_F(AnalysisCommands, BadLibraryOrOptionsWriteNoProbabilityFile) {
  test::WriteBytes(dir / "bad.txt",
                   "SpectroscopyMode=A\t\r\nWavenumber\tX\r\n1000\t0.1\r\n1001\toops\r\n");
  CliRun r = Cli("analyze --library bad.txt " + tiles);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("pelora-cli: error: 'bad.txt': line 4"), std::string::npos) << r.err;
  EXPECT_EQ(Cli("analyze --library s/DemoReferenceSpectra.txt --check 11 " + tiles).status, 2);
  EXPECT_EQ(Cli("analyze --library s/DemoReferenceSpectra.txt --weights 1,2,3 " + tiles).status, 2);
  r = Cli("analyze --library s/DemoReferenceSpectra.txt --weights 0,1,1,0,1,300 " + tiles);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("300 is outside 0 to 255"), std::string::npos) << r.err;
  for (int b = 0; b < 11; ++b) EXPECT_FALSE(Exists("s/Prob" + std::to_string(b) + ".prp")) << b;
}

TEST_F(AnalysisCommands, ProbmapWritesTheScoresOfOneReference) {
  const std::string project = AnalysedProject();
  ASSERT_FALSE(project.empty());
  CliRun r = Cli("probmap --project s/p.ini --ref 4 --csv map.csv --png map.png");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string csv = test::ReadBytes(dir / "map.csv");
  EXPECT_EQ(csv.rfind("x,y,meanProb\r\n0,0,", 0), 0u) << csv.substr(0, 40);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'),
            1 + 32 * 16);  // the box of the two tiles
  EXPECT_EQ(test::ReadBytes(dir / "map.png").substr(1, 3), "PNG");

  EXPECT_EQ(Cli("probmap --project s/p.ini --ref 0 --csv x.csv").status, 1);  // not analysed
  EXPECT_FALSE(Exists("x.csv"));
  EXPECT_EQ(Cli("probmap --project s/p.ini --ref 4").status, 2);
}

TEST_F(AnalysisCommands, ReweightRewritesOnlyTheScores) {
  const std::string project = AnalysedProject();
  ASSERT_FALSE(project.empty());
  const std::string file = dir / "s/pProb4.prp";
  ASSERT_TRUE(FileExists(file)) << "project probability file";
  const std::string before = test::ReadBytes(file);
  CliRun r = Cli("reweight --project s/p.ini --weights 1,0,0,1,0,0");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string after = test::ReadBytes(file);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t e = 0; e < after.size() / 52; ++e) {
    ASSERT_EQ(after.compare(e * 52, 48, before, e * 52, 48), 0);
    const auto p = DecodeProbability(reinterpret_cast<const std::uint8_t*>(after.data()) + e * 52);
    EXPECT_FLOAT_EQ(p.meanProb, (p.rPearson[0][0] + p.rPearson[1][0]) / 2) << e;
  }
  EXPECT_NE(test::ReadBytes(dir / "s/p.ini").find("****PearsonsCorrelationWeights****"),
            std::string::npos);
  EXPECT_EQ(Cli("reweight --project s/p.ini --weights 1,0,x,1,0,0").status, 1);
}

}  // namespace
}  // namespace pelora
