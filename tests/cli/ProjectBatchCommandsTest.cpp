// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli analyze --project, project and batch, run as a script runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "core/Settings.h"
#include "core/TextFile.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two generated samples: "a" of 2 x 1 tiles and "b" of one tile, both of 16 pixels.
class ProjectBatchCommands : public ::testing::Test {
 public:
  test::TempDir dir;
  const std::string tilesA = "a/demo_xy_0000_0000.spe,a/demo_xy_0001_0000.spe";
  const std::string library = "a/DemoReferenceSpectra.txt";
  void SetUp() override {
    ASSERT_EQ(Cli("demo-data --tiles 2x1 --fpa 16 --bands 200 a").status, 0);
    ASSERT_EQ(Cli("demo-data --tiles 1x1 --fpa 16 --bands 200 --seed 2 b").status, 0);
  }
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
  }
  bool Exists(const std::string& name) { return fs::exists(dir.Path() + name); }
};

TEST_F(ProjectBatchCommands, AnalyzeSavesTheProjectAndProjectPrintsIt) {
  CliRun a = Cli("analyze --library " + library +
                 " --check 1,4 --project a/p.ini a/demo_xy_0000_0000.spe "
                 "a/demo_xy_0001_0000.spe");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_TRUE(Exists("a/p.ini"));
  EXPECT_TRUE(Exists("a/pProb4.prp"));
  EXPECT_FALSE(Exists("a/Prob4.prp"));  // the first save gave the file its project name

  CliRun p = Cli("project --project a/p.ini");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_THAT(p.out, HasSubstr("FPA size: 16"));
  EXPECT_THAT(p.out, HasSubstr("tiles: 2 (map 32 x 32)"));
  EXPECT_THAT(p.out, HasSubstr("checked references:\n  1\tHDPE\n  4\tPET\nprobability files:"));
  EXPECT_THAT(p.out, HasSubstr("a/pProb4.prp\n"));

  CliRun j = Cli("project --project a/p.ini --json");
  ASSERT_EQ(j.status, 0) << j.err;
  const auto project = nlohmann::json::parse(j.out);
  EXPECT_EQ(project["fpaSize"], 16);
  EXPECT_EQ(project["references"][4]["heading"], "PET");
  EXPECT_EQ(project["references"][4]["checked"], true);
  EXPECT_EQ(project["references"][4]["probFileExists"], true);
}

TEST_F(ProjectBatchCommands, TruncatedProjectIsAnErrorNamingTheSection) {
  ASSERT_EQ(Cli("analyze --library " + library +
                " --project a/p.ini a/demo_xy_0000_0000.spe a/demo_xy_0001_0000.spe")
                .status,
            0);
  const std::string text = test::ReadBytes(dir / "a/p.ini");
  test::WriteBytes(dir / "a/cut.ini", text.substr(0, text.find("****ProbWeights****")));
  const std::string before = test::ReadBytes(dir / "a/cut.ini");
  CliRun r = Cli("reweight --project a/cut.ini --weights 1,1,0,1,1,0");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(
      r.err,
      HasSubstr(
          "pelora-cli: error: 'a/cut.ini': the required section ****ProbWeights**** is missing"));
  EXPECT_EQ(test::ReadBytes(dir / "a/cut.ini"), before);  // nothing written back
  EXPECT_EQ(Cli("project --project a/cut.ini").status, 1);
}

// The project text with the first value line of a section replaced.
std::string WithValue(const std::string& text, const std::string& marker,
                      const std::string& value) {
  const auto at = text.find(marker + "\r\n") + marker.size() + 2;
  return text.substr(0, at) + value + text.substr(text.find("\r\n", at));
}

TEST_F(ProjectBatchCommands, CorruptFieldsStopEveryCommandNamingFileLineAndValue) {
  ASSERT_EQ(Cli("analyze --library " + library +
                " --project a/p.ini a/demo_xy_0000_0000.spe a/demo_xy_0001_0000.spe")
                .status,
            0);
  const std::string text = test::ReadBytes(dir / "a/p.ini");
  struct Case {
    const char* marker;
    const char* value;
    const char* message;
  } cases[] = {
      {"****FPRresolution****", "nan",
       "(****FPRresolution****): NAN is not a finite number of 0 or above"},
      {"****FPRresolution****", "-5", "(****FPRresolution****): -5 is not a finite number of 0"},
      {"****FPAsize****", "0", "(****FPAsize****): 0 is not an FPA size"},
      {"****nFPAtile****", "-1", "(****nFPAtile****): -1 is outside 0 to 65534"},
      {"****MosaicMax****", "2147483647", "(****MosaicMax****): 2147483647 is outside 0 to 65535"},
      {"****RefSpectraCount****", "0", "reference 1 is checked, but RefSpectraCount 0"},
      {"****CorrelationTresholds****", "nan", "(****CorrelationTresholds****): NAN"},
      // Fields that name or place a tile, and the library: the project is the file at fault.
      {"****FPAtiles****", "a/missing.spe",
       "the tile file 'a/missing.spe' of its FPAtiles is not there, nor beside the project"},
      {"****RefSpecFile****", "a/missing.txt",
       "the reference spectra file 'a/missing.txt' of its RefSpecFile is not there any more"},
      {"****MosaicMax****", "16",
       "tile 2 ('a/demo_xy_0001_0000.spe') at [16][0] lies outside the map of 16 x 32 pixels"},
      {"****FPAsize****", "32",
       "tile 2 ('a/demo_xy_0001_0000.spe') at [16][0] is not on the grid of FPA size 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " " + c.value);
    test::WriteBytes(dir / "a/bad.ini", WithValue(text, c.marker, c.value));
    for (const char* command :
         {"project --project a/bad.ini", "detect --project a/bad.ini --csv r.csv"}) {
      CliRun r = Cli(command);
      EXPECT_EQ(r.status, 1) << command;
      EXPECT_THAT(r.err, HasSubstr("pelora-cli: error: 'a/bad.ini': ")) << command;
      EXPECT_THAT(r.err, HasSubstr(c.message)) << command;
      EXPECT_FALSE(Exists("r.csv"));
    }
  }
}

TEST_F(ProjectBatchCommands, ThreadsAreBoundedAndABrokenSettingsFileIsKept) {
  for (const char* threads : {"100000", "-1", "1025"}) {
    CliRun r = Cli(std::string("--threads ") + threads + " info a/demo_xy_0000_0000.spe");
    EXPECT_EQ(r.status, 2) << threads;
    EXPECT_THAT(r.err, HasSubstr("--threads")) << threads;
  }
  for (const char* threads : {"0", "1", "1024"})
    EXPECT_EQ(Cli(std::string("--threads ") + threads + " info a/demo_xy_0000_0000.spe").status, 0)
        << threads;
  EXPECT_THAT(Cli("--help").out, HasSubstr("1 to 1024"));

  // info only reads: u.usd is not made by it. The defaults record with a NaN threshold in
  // it is an error.
  ASSERT_FALSE(fs::exists(dir / "u.usd"));
  const std::vector<std::uint8_t> defaults = SettingsToBytes(AnalysisSettings{});
  std::string settings(defaults.begin(), defaults.end());
  ASSERT_EQ(settings.size(), 100u);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  settings.replace(8, 4, reinterpret_cast<const char*>(&nan), 4);
  test::WriteBytes(dir / "u.usd", settings);
  CliRun r = Cli("info a/demo_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("u.usd': byte 8 (CorrelationTresholds[0][0]): NAN is not a finite"));
  EXPECT_EQ(test::ReadBytes(dir / "u.usd"), settings);
}

TEST_F(ProjectBatchCommands, MovedProjectNeedsTheNewPlacesAndKeepsThem) {
  ASSERT_EQ(Cli("analyze --library " + library +
                " --project a/p.ini a/demo_xy_0000_0000.spe "
                "a/demo_xy_0001_0000.spe")
                .status,
            0);
  fs::rename(dir.Path() + "a", dir.Path() + "moved");
  // Moved together with its files: found beside the project, repaired and saved.
  CliRun repaired = Cli("project --project moved/p.ini");
  ASSERT_EQ(repaired.status, 0) << repaired.err;
  EXPECT_THAT(repaired.out, HasSubstr("moved paths repaired and saved"));
  // Saved back: the next load needs no help.
  CliRun again = Cli("project --project moved/p.ini");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_THAT(again.out, HasSubstr("moved/demo_xy_0001_0000.spe"));
  EXPECT_THAT(again.out, ::testing::Not(HasSubstr("(missing)")));
}

TEST_F(ProjectBatchCommands, BatchOverTwoSamplesWritesProjectsReportsAndTheLogbook) {
  test::WriteBytes(dir / "list.txt", "b/pb.ini\tb/demo_xy_0000_0000.spe\r\n");
  CliRun r = Cli("batch --library " + library +
                 " --pipeline vex --weights 1,1,0,1,1,0 --logbook log.prn a/pa.ini=" + tilesA +
                 " @list.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Exists("a/pa.ini"));
  EXPECT_TRUE(Exists("b/pb.ini"));
  EXPECT_TRUE(Exists("a/pa_Particles found.csv"));
  EXPECT_TRUE(Exists("b/pb_Particles found.csv"));
  EXPECT_THAT(r.out, StartsWith("a/pa.ini\t2\t"));
  EXPECT_THAT(r.out, HasSubstr("\nb/pb.ini\t1\t"));

  const auto log = ReadTextLines(dir / "log.prn");
  ASSERT_EQ(log.size(), 2u + 6 + 5);
  EXPECT_EQ(log[1], "Reference spektrum file: \t" + library);
  EXPECT_EQ(log[4], "Project:\ta/pa.ini");
  EXPECT_EQ(log[9],
            "The following correlation was finished at:\t" + log[9].substr(log[9].find('\t') + 1));
  EXPECT_EQ(log[12], "\tb/demo_xy_0000_0000.spe");
}

TEST_F(ProjectBatchCommands, BatchJobOfOneEntryAndFailures) {
  CliRun one =
      Cli("batch --library " + library + " --entry 1 --logbook job1.prn a/pa.ini=" + tilesA +
          " b/pb.ini=b/demo_xy_0000_0000.spe");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_FALSE(Exists("a/pa.ini"));
  EXPECT_TRUE(Exists("b/pb.ini"));
  EXPECT_EQ(ReadTextLines(dir / "job1.prn").size(), 2u + 5);
  EXPECT_FALSE(Exists("b/pb_Particles found.csv"));  // no detection asked

  // A sample whose tile is gone fails; the other is still done, and the exit status tells.
  CliRun bad = Cli("batch --library " + library +
                   " --logbook bad.prn a/pa.ini=a/demo_xy_0000_0000.spe,a/gone_xy_0009_0000.spe "
                   "b/pb.ini=b/demo_xy_0000_0000.spe");
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.out, HasSubstr("a/pa.ini\t2\t-\t"));
  EXPECT_THAT(bad.out, HasSubstr("FAILED"));
  EXPECT_THAT(bad.out, HasSubstr("\nb/pb.ini\t1\t-\t"));
  EXPECT_THAT(test::ReadBytes(dir / "bad.prn"), HasSubstr("Error:\t"));

  EXPECT_EQ(Cli("batch --library " + library + " --entry 2 a/pa.ini=" + tilesA).status, 2);
  EXPECT_EQ(Cli("batch --library " + library + " a/pa.ini").status, 2);
}

}  // namespace
}  // namespace pelora
