// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli runs side by side over one folder, as on a cluster: two analyses with
// different projects over the same tiles, eight detections of one project sharing
// one settings file. Every output equals that of the run made alone, and the thread
// count changes no byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

// A generated sample of 3 x 3 tiles of 32 pixels (11 references) in dir/w.
class ConcurrentRuns : public ::testing::Test {
 public:
  test::TempDir dir;
  std::string work;

  void SetUp() override {
    work = dir / "w";
    fs::create_directories(work);
    ASSERT_EQ(test::RunCli(work, Args({"demo-data", "--tiles", "3x3", "--fpa", "32", "--bands",
                                       "120", "s"})),
              0);
  }
  static std::vector<std::string> Args(const std::vector<std::string>& command,
                                       const std::string& threads = "2") {
    std::vector<std::string> a = {"--quiet", "--settings", "u.usd", "--threads", threads};
    a.insert(a.end(), command.begin(), command.end());
    return a;
  }
  std::vector<std::string> Analyze(const std::string& project,
                                   const std::vector<std::string>& options) {
    std::vector<std::string> a = {"analyze", "--library", "s/DemoReferenceSpectra.txt", "--project",
                                  project};
    a.insert(a.end(), options.begin(), options.end());
    for (const auto& e : fs::directory_iterator(work + "/s"))
      if (e.path().extension() == ".spe") a.push_back("s/" + e.path().filename().string());
    std::sort(a.begin() + 5 + static_cast<long>(options.size()), a.end());
    return a;
  }
  std::string File(const std::string& name) { return ReadBytes(work + "/" + name); }
  std::string Err(const std::string& name = "err.txt") { return File(name); }
  // The eleven probability files of a project's stem, one after the other.
  std::string ProbFiles(const std::string& stem) {
    std::string all;
    for (int b = 0; b < 11; ++b) all += File("s/" + stem + "Prob" + std::to_string(b) + ".prp");
    return all;
  }
  int Temporaries() {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(work))
      n += e.path().extension() == ".part" || e.path().extension() == ".commit";
    return n;
  }
};

const std::vector<std::string> kFirst = {"--weights", "0,1,1,0,1,1"};
const std::vector<std::string> kSecond = {"--whole-range", "--weights", "1,1,1,1,1,1"};

TEST_F(ConcurrentRuns, TwoAnalysesWithDifferentProjectsOverOneTileFolder) {
  ASSERT_EQ(test::RunCli(work, Args(Analyze("s/soloA.ini", kFirst))), 0) << Err();
  ASSERT_EQ(test::RunCli(work, Args(Analyze("s/soloB.ini", kSecond))), 0) << Err();
  const std::string soloA = ProbFiles("soloA"), soloB = ProbFiles("soloB");
  ASSERT_EQ(soloA.size(), 11u * 9 * 53248);
  ASSERT_NE(soloA, soloB);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const pid_t a = test::StartCli(work, Args(Analyze("s/a.ini", kFirst)), "a.out", "a.err");
    const pid_t b = test::StartCli(work, Args(Analyze("s/b.ini", kSecond)), "b.out", "b.err");
    EXPECT_EQ(test::WaitCli(a), 0) << Err("a.err");
    EXPECT_EQ(test::WaitCli(b), 0) << Err("b.err");
    EXPECT_TRUE(ProbFiles("a") == soloA);
    EXPECT_TRUE(ProbFiles("b") == soloB);
    for (int k = 0; k < 11; ++k)  // no file of the analysis's own names is made or shared
      EXPECT_FALSE(fs::exists(work + "/s/Prob" + std::to_string(k) + ".prp")) << k;
    EXPECT_EQ(Temporaries(), 0);
  }
}

TEST_F(ConcurrentRuns, EightDetectionsOfOneProjectSharingTheSettingsFile) {
  ASSERT_EQ(test::RunCli(work, Args(Analyze("s/p.ini", kFirst))), 0) << Err();
  auto detect = [](int k) {
    const std::string n = std::to_string(k);
    return Args({"detect", "--project", "s/p.ini", "--csv", "r" + n + ".csv", "--png",
                 "m" + n + ".png", "--pmp", "p" + n + ".pmp"});
  };
  ASSERT_EQ(test::RunCli(work, detect(99)), 0) << Err();
  const std::string csv = File("r99.csv"), png = File("m99.png"), pmp = File("p99.pmp");
  ASSERT_NE(csv.find("MP_1"), std::string::npos) << csv;
  const auto settingsTime = fs::last_write_time(work + "/u.usd");

  // With the settings file in place, and with it missing so that every run writes it.
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "settings file missing" : "settings file present");
    if (missing) fs::remove(work + "/u.usd");
    std::vector<pid_t> runs;
    for (int k = 0; k < 8; ++k)
      runs.push_back(test::StartCli(work, detect(k), "d" + std::to_string(k) + ".out",
                                    "d" + std::to_string(k) + ".err"));
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(test::WaitCli(runs[k]), 0) << Err("d" + std::to_string(k) + ".err");
      const std::string n = std::to_string(k);
      EXPECT_TRUE(File("r" + n + ".csv") == csv) << k;
      EXPECT_TRUE(File("m" + n + ".png") == png) << k;
      EXPECT_TRUE(File("p" + n + ".pmp") == pmp) << k;
    }
    std::error_code ec;
    EXPECT_EQ(fs::file_size(work + "/u.usd", ec), 100u);
    if (!missing) {  // settings that do not change are not written again
      EXPECT_EQ(fs::last_write_time(work + "/u.usd"), settingsTime);
    }
    EXPECT_EQ(Temporaries(), 0);
  }
}

TEST_F(ConcurrentRuns, ASettingsFileThatCannotBeWrittenOnlyWarns) {
  ASSERT_EQ(test::RunCli(work, Args(Analyze("s/p.ini", kFirst))), 0) << Err();
  ASSERT_EQ(test::RunCli(work, Args({"detect", "--project", "s/p.ini", "--csv", "solo.csv"})), 0);
  test::WriteBytes(work + "/plain", "a file, not a folder");
  std::vector<std::string> args = {"--quiet", "--settings", "plain/u.usd", "--threads", "2",
                                   "detect",  "--project",  "s/p.ini",     "--csv",     "r.csv"};
  ASSERT_EQ(test::RunCli(work, args), 0) << Err();
  EXPECT_EQ(File("r.csv"), File("solo.csv"));
  EXPECT_NE(Err().find("warning: "), std::string::npos) << Err();
  EXPECT_NE(Err().find("plain/u.usd"), std::string::npos) << Err();
  EXPECT_NE(Err().find("Not a directory"), std::string::npos) << Err();
}

// Analysis, identification and report are the same whatever the number of threads.
TEST_F(ConcurrentRuns, ThreadCountChangesNoByte) {
  std::vector<std::string> probs, reports;
  for (const std::string threads : {"1", "2", "0"}) {
    SCOPED_TRACE(threads);
    const std::string stem = "t" + threads;
    ASSERT_EQ(test::RunCli(work, Args(Analyze("s/" + stem + ".ini", kFirst), threads)), 0) << Err();
    ASSERT_EQ(test::RunCli(work, Args({"detect", "--project", "s/" + stem + ".ini", "--csv",
                                       stem + ".csv", "--json"},
                                      threads)),
              0)
        << Err();
    probs.push_back(ProbFiles(stem));
    // The object names the report it wrote, whose name differs from run to run.
    auto list = nlohmann::json::parse(File("out.txt"));
    list.erase("written");
    reports.push_back(File(stem + ".csv") + list.dump());
  }
  EXPECT_TRUE(probs[0] == probs[1] && probs[0] == probs[2]);
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_EQ(reports[0], reports[2]);
}

}  // namespace
}  // namespace pelora
