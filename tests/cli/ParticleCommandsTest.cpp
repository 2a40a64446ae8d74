// SPDX-License-Identifier: GPL-3.0-or-later
// detect and particles, run as a script runs them over an analysed sample project.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "analysis/CorrelationAnalysis.h"
#include "core/Paths.h"
#include "library/RefSpecLoader.h"
#include "project/AnalysedSample.h"
#include "project/ProjectFile.h"
#include "project/SampleFixture.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

using test::CliRun;

using test::ReadBytes;
using test::TempDir;

// Two tiles of 16 pixels with a PE and a PP block each, analysed into sample.ini.
class ParticleCommands : public ::testing::Test {
 public:
  TempDir dir;
  std::string project;

  void SetUp() override {
    const auto files = test::WriteSample(dir, "s1", {{1, 1}, {2, 1}});
    const std::string library = test::WriteLibrary(dir / "lib/refs.txt");
    project = dir / "s1/sample.ini";
    Workspace ws;
    ws.User.DefaultsFileName = dir / "UserDefault.usd";
    TestHost host;
    test::AnalyseSample(ws, host, files, library, project);
  }
  // program: how the shell starts pelora-cli, with environment entries before it.
  CliRun Cli(const std::string& args, const std::string& program = "'" PELORA_CLI "'") {
    return test::RunShell(dir.Path(), program + " --quiet --settings UserDefault.usd " + args);
  }
  static int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
  }
};

TEST_F(ParticleCommands, DetectWritesEveryOutputAndTheJsonList) {
  CliRun r =
      Cli("detect --project s1/sample.ini --csv r.csv --pixels px.csv --pmp p.pmp --png map.png "
          "--json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["MPcount"], 4);
  ASSERT_EQ(j["MPlist"].size(), 4u) << r.out;
  int pe = 0, pp = 0;
  for (const auto& mp : j["MPlist"]) {
    EXPECT_EQ(mp["nPixel"], 15);
    pe += mp["Heading"] == "PE";
    pp += mp["Heading"] == "PP";
  }
  EXPECT_EQ(pe, 2);
  EXPECT_EQ(pp, 2);
  // Pixels in the order they joined: the seed, then its neighbours, first offset outer.
  EXPECT_EQ(j["MPlist"][0]["x"],
            std::vector<int>({2, 2, 3, 3, 2, 3, 4, 4, 4, 2, 3, 4, 5, 5, 5, 5}));
  EXPECT_EQ(j["MPlist"][0]["y"],
            std::vector<int>({2, 3, 2, 3, 4, 4, 2, 3, 4, 5, 5, 5, 2, 3, 4, 5}));
  EXPECT_EQ(j["written"], std::vector<std::string>({"r.csv", "px.csv", "p.pmp", "map.png"}));
  EXPECT_EQ(r.out.find("\"done\""), std::string::npos);
  const std::string csv = ReadBytes(dir / "r.csv");
  EXPECT_EQ(csv.rfind("Identifier,Coord. [pixels],Coord. [\xB5m],Max score,Group", 0), 0u);
  EXPECT_EQ(Count(csv, "\r\nMP_"), 4);
  EXPECT_EQ(ReadBytes(dir / "map.png").substr(1, 3), "PNG");
  EXPECT_EQ(Count(ReadBytes(dir / "px.csv"), "\r\n"), 1 + 4 * 17);

  // The particle file read back over the project gives the same list.
  const std::string detected = r.out;
  r = Cli("particles --project s1/sample.ini --pmp p.pmp --json --out-pmp again.pmp");
  ASSERT_EQ(r.status, 0) << r.err;
  auto again = nlohmann::json::parse(r.out);
  EXPECT_EQ(again["written"], std::vector<std::string>({"again.pmp"}));
  again.erase("written");
  auto first = j;
  first.erase("written");
  EXPECT_EQ(again, first);
  EXPECT_EQ(ReadBytes(dir / "again.pmp"), ReadBytes(dir / "p.pmp"));
}

// Values that no analysis writes, patched into a probability file or a particle file, are
// refused by every command that reads them, naming the file, the place and the value; the
// file is left as it is.
TEST_F(ParticleCommands, ValuesOutOfRangeInResultFilesAreNamed) {
  ASSERT_EQ(Cli("detect --project s1/sample.ini --pmp p.pmp").status, 0);
  const std::string prp = dir / "s1/sampleProb0.prp";
  const std::string good = ReadBytes(prp);
  const std::size_t record = 16 * 16 * 52, entry = 17 * 52;  // record 2, pixel [1,1]
  struct Patch {
    std::size_t field;
    float value;
    const char* message;
    bool scoreOnly;  // detect reads the scores alone
  } patches[] = {
      {48, INFINITY, "the score is INF", true},      {48, NAN, "the score is NaN", true},
      {48, 1.5f, "the score is 1.5", true},          {48, -0.5f, "the score is -0.5", true},
      {0, 2.f, "a squared correlation is 2", false}, {24, -INFINITY, "a slope is -INF", false},
  };
  const char* commands[] = {"detect --project s1/sample.ini --csv r.csv",
                            "probmap --project s1/sample.ini --ref 0 --csv pm.csv",
                            "pipeline-export --project s1/sample.ini pipe.csv",
                            "report --project s1/sample.ini --out rep",
                            "reweight --project s1/sample.ini --weights 1,1,1,1,1,1"};
  for (const Patch& p : patches) {
    std::string bad = good;
    std::memcpy(bad.data() + record + entry + p.field, &p.value, 4);
    test::WriteBytes(prp, bad);
    for (const char* c : commands) {
      if (!p.scoreOnly && std::string(c).rfind("detect", 0) == 0) continue;
      const CliRun r = Cli(c);
      EXPECT_EQ(r.status, 1) << c << ": " << p.message;
      EXPECT_NE(
          r.err.find("sampleProb0.prp': tile record 2, pixel [1,1]: " + std::string(p.message)),
          std::string::npos)
          << c << ": " << r.err;
      EXPECT_EQ(ReadBytes(prp), bad) << c;
    }
    for (const char* out : {"r.csv", "pm.csv", "pipe.csv", "rep/summary.csv"})
      EXPECT_FALSE(std::filesystem::exists(dir / out)) << out << " " << p.message;
  }
  test::WriteBytes(prp, good);

  const std::string pmp = ReadBytes(dir / "p.pmp");
  std::int32_t nPixel;
  std::memcpy(&nPixel, pmp.data() + 25, 4);
  const std::size_t measures = 29 + 8 * (static_cast<std::size_t>(nPixel) + 1) + 8;
  const std::pair<std::size_t, float> fields[] = {
      {13, INFINITY}, {13, 1.5f}, {measures, NAN}, {measures + 16, -1.f}};
  const char* messages[] = {"particle 0: score INF is not from 0 to 1",
                            "particle 0: score 1.5 is not from 0 to 1",
                            "particle 0: major dimension NaN is not a finite number",
                            "particle 0: mass -1 is not a finite number of 0 or more"};
  for (std::size_t k = 0; k < 4; ++k) {
    std::string bad = pmp;
    std::memcpy(bad.data() + fields[k].first, &fields[k].second, 4);
    test::WriteBytes(dir / "bad.pmp", bad);
    const CliRun r = Cli("particles --project s1/sample.ini --pmp bad.pmp --csv r.csv");
    EXPECT_EQ(r.status, 1) << messages[k];
    EXPECT_NE(r.err.find("bad.pmp': " + std::string(messages[k])), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "r.csv"));
  }
}

TEST_F(ParticleCommands, FieldLimitAndDecimalComma) {
  // The first tile only: x from 0 to 15 pixels (82.5 µm), all of y.
  CliRun r =
      Cli("--decimal-comma detect --project s1/sample.ini --field 0,0,82.5,0,0,170.5,82.5,170.5 "
          "--csv r.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string csv = ReadBytes(dir / "r.csv");
  EXPECT_EQ(Count(csv, "\r\nMP_"), 2) << csv;
  EXPECT_NE(csv.find("MP_1;[4,4];[22,22];"), std::string::npos) << csv;
  r = Cli("detect --project s1/sample.ini --pipeline kol");
  EXPECT_EQ(r.status, 1);  // the headings are no group codes
  EXPECT_NE(r.err.find("pelora-cli: error: "), std::string::npos);
}

TEST_F(ParticleCommands, GroundTruthFigures) {
  // The PE block of the first tile, a PP block placed where nothing was found, and a
  // two-pixel particle that does not count.
  std::string pe, pp;
  for (int x = 2; x <= 5; ++x)
    for (int y = 2; y <= 5; ++y)
      pe += (pe.empty() ? "" : " ") + std::to_string(x) + ":" + std::to_string(y);
  test::WriteBytes(dir / "truth.csv",
                   "particle,material,group,category,pixels,centre_x,centre_y,pixel_list\r\n"
                   "1,PE,PE,MP,16,3.50,3.50," +
                       pe +
                       "\r\n"
                       "2,PP,pp,MP,3,30.00,30.00,30:30 30:31 31:30\r\n"
                       "3,PE,pe,MP,2,0.00,9.00,0:9 0:10\r\n");
  CliRun r = Cli("detect --project s1/sample.ini --truth truth.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "ground truth: 1 of 2 particles of at least 3 pixels found with the right material (50.0 %)\n"
      "ground truth: 3 of 4 reported particles match no ground-truth particle (75.0 %)\n");
  r = Cli("detect --project s1/sample.ini --truth truth.csv --json");
  const auto truth = nlohmann::json::parse(r.out)["GroundTruth"];
  EXPECT_EQ(truth["Placed"], 2) << r.out;
  EXPECT_EQ(truth["Found"], 1);
  EXPECT_EQ(truth["FoundPercent"], 50.0);
  EXPECT_EQ(truth["Reported"], 4);
  EXPECT_EQ(truth["Unmatched"], 3);
  EXPECT_EQ(truth["UnmatchedPercent"], 75.0);
  test::WriteBytes(dir / "bad.csv", "x,y\r\n");
  EXPECT_EQ(Cli("detect --project s1/sample.ini --truth bad.csv").status, 1);
}

TEST_F(ParticleCommands, UsageAndFileErrors) {
  EXPECT_EQ(Cli("detect --project missing.ini").status, 2);
  EXPECT_EQ(Cli("detect --project s1/sample.ini --field 1,2,3").status, 2);
  EXPECT_EQ(Cli("detect --project s1/sample.ini --pipeline abc").status, 2);
  test::WriteBytes(dir / "bad.pmp", std::string("\x01\0\0\0", 4));
  CliRun r = Cli("particles --project s1/sample.ini --pmp bad.pmp");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.pmp"), std::string::npos) << r.err;

  // An output that cannot be put in place names itself and its reason, and the other
  // outputs of the run are not written either.
  std::filesystem::create_directories(dir / "taken.csv");
  r = Cli("detect --project s1/sample.ini --pmp ok.pmp --csv taken.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'taken.csv': could not be put in place: it is a folder"), std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "ok.pmp"));
}

// The loader names every library it maps under LD_DEBUG=libs: a command that draws nothing
// maps no Qt, one that draws maps it with the figures module.
TEST_F(ParticleCommands, OnlyACommandThatDrawsLoadsQt) {
  const std::string traced = "LD_DEBUG=libs '" PELORA_CLI "'";
  // The sanitizer build links Qt Core into the program (see src/cli/CMakeLists.txt).
  const std::string qt = PELORA_CLI_LINKS_QT_CORE ? "libQt6Gui" : "libQt6";
  for (const char* args : {"--version", "info s1/s_xy_0001_0001.spe s1/s_xy_0002_0001.spe",
                           "detect --project s1/sample.ini --csv r.csv"}) {
    const CliRun r = Cli(args, traced);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find(qt), std::string::npos) << args;
    EXPECT_EQ(r.err.find("pelora-figures"), std::string::npos) << args;
  }
  const CliRun r = Cli("detect --project s1/sample.ini --png map.png", traced);
  ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("pelora-figures.so"), std::string::npos);
  EXPECT_NE(r.err.find("libQt6Widgets"), std::string::npos);
}

// A program whose figures module is not in its place still does everything that draws
// nothing; a command that draws fails naming the module where it was sought, beside the
// program, and writes none of its outputs.
TEST_F(ParticleCommands, WithoutItsFiguresModuleOnlyDrawingFails) {
  const std::string program = dir / "bin/pelora-cli";
  std::filesystem::copy_file(PELORA_CLI, program);
  const std::string moved = "'" + program + "'";
  CliRun r = Cli("detect --project s1/sample.ini --csv r.csv", moved);
  ASSERT_EQ(r.status, 0) << r.err;
  std::filesystem::remove(dir / "r.csv");
  for (const char* args : {"detect --project s1/sample.ini --csv r.csv --pmp p.pmp --png map.png",
                           "probmap --project s1/sample.ini --ref 0 --csv m.csv --png m.png",
                           "report --project s1/sample.ini --out rep"}) {
    r = Cli(args, moved);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.err.find("pelora-cli: error: '" + dir.Path()), 0u) << r.err;
    EXPECT_NE(r.err.find("/pelora-figures.so': the figures module could not be loaded: "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("No such file"), std::string::npos) << r.err;
    for (const char* f : {"r.csv", "p.pmp", "map.png", "m.csv", "m.png", "rep"})
      EXPECT_FALSE(std::filesystem::exists(dir.Path() + f)) << args << ": " << f;
  }
  // The report says how to do without the module, and does.
  EXPECT_NE(r.err.find("; pass --no-figures to write the report without its figures"),
            std::string::npos)
      << r.err;
  r = Cli("report --project s1/sample.ini --out rep --no-figures", moved);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "rep/summary.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir / "rep/mp-map.png"));
}

// A module in the figures' place whose table is broken fails naming the module, before
// anything is written; a command that draws nothing runs as ever.
TEST_F(ParticleCommands, AFiguresModuleWithABrokenTableIsNamed) {
  const std::string program = dir / "bin/pelora-cli";
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::copy_file(PELORA_CLI, program);
  std::filesystem::copy_file(PELORA_FAKE_FIGURES_MODULE, dir / "bin/pelora-figures.so");
  const struct {
    const char* how;
    const char* why;
  } cases[] = {{"no-table", "PeloraFiguresModule gives no function table"},
               {"no-version", "it belongs to another build"},
               {"no-functions", "its function table has no WholeMapGrid"}};
  for (const auto& c : cases) {
    const std::string run = "PELORA_FAKE_FIGURES=" + std::string(c.how) + " '" + program + "'";
    ASSERT_EQ(Cli("detect --project s1/sample.ini --csv r.csv", run).status, 0) << c.how;
    std::filesystem::remove(dir / "r.csv");
    const CliRun r = Cli("probmap --project s1/sample.ini --ref 0 --csv m.csv --png m.png", run);
    EXPECT_EQ(r.status, 1) << c.how << ": " << r.err;
    EXPECT_NE(r.err.find("bin/pelora-figures.so': the figures module could not be loaded: " +
                         std::string(c.why)),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "m.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m.png"));
  }
}

}  // namespace
}  // namespace pelora
