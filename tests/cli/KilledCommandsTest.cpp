// SPDX-License-Identifier: GPL-3.0-or-later
// analyze, reweight and detect killed (SIGKILL through the PELORA_TEST_KILL_AT hook)
// at every rename and at every write of their work: afterwards the project loads and
// detect reports the old result or the new one, byte for byte, and the next run of
// the command leaves no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

constexpr int kKilled = 128 + 9;

const std::vector<std::string> kTiles = {"s/demo_xy_0000_0000.spe", "s/demo_xy_0001_0000.spe"};

std::vector<std::string> Analyze(const std::vector<std::string>& options) {
  std::vector<std::string> a = {"analyze", "--library", "s/DemoReferenceSpectra.txt", "--project",
                                "s/p.ini"};
  a.insert(a.end(), options.begin(), options.end());
  a.insert(a.end(), kTiles.begin(), kTiles.end());
  return a;
}

// A generated sample of 2 x 1 tiles of 16 pixels (11 references) in dir/w; the state of
// that folder can be kept under a name and brought back before each killed run.
class KilledCommands : public ::testing::Test {
 public:
  test::TempDir dir;
  std::string work;

  void SetUp() override {
    if (!PELORA_TEST_HOOKS_BUILT) GTEST_SKIP() << "built without PELORA_TEST_HOOKS";
    work = dir / "w";
    fs::create_directories(work);
    ASSERT_EQ(Run({"demo-data", "--tiles", "2x1", "--fpa", "16", "--bands", "120", "s"}), 0);
  }
  int Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> all = {"--quiet", "--settings", "u.usd", "--threads", "2"};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunCli(work, all, env);
  }
  std::string Err() { return ReadBytes(work + "/err.txt"); }
  // The report of detect over the project, or the error.
  std::string Report() {
    const int rc = Run({"detect", "--project", "s/p.ini", "--csv", "report.csv"});
    return rc == 0 ? ReadBytes(work + "/report.csv") : "exit " + std::to_string(rc) + ": " + Err();
  }
  void Keep(const std::string& name) {
    fs::remove_all(dir / name);
    fs::copy(work, dir / name, fs::copy_options::recursive);
  }
  void BringBack(const std::string& name) {
    fs::remove_all(work);
    fs::copy(dir / name, work, fs::copy_options::recursive);
  }
  int Temporaries() {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(work))
      n += e.path().extension() == ".part" || e.path().extension() == ".commit";
    return n;
  }

  // Runs `command` from the kept state "old" with a kill at its Nth rename, then at
  // its Nth write, for every N until a run ends by itself; each time `check` judges
  // what the kill left. Returns how many runs were killed.
  template <typename Check>
  int KillEverywhere(const std::vector<std::string>& command, Check check,
                     const std::vector<std::string>& env = {},
                     const std::vector<std::string>& kinds = {"rename", "write"}) {
    int killed = 0;
    for (const std::string& kind : kinds) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE(kind + ":" + std::to_string(n));
        BringBack("old");
        std::vector<std::string> all = env;
        all.push_back("PELORA_TEST_KILL_AT=" + kind + ":" + std::to_string(n));
        const int rc = Run(command, all);
        if (rc == 0) break;
        EXPECT_EQ(rc, kKilled) << Err();
        if (rc != kKilled || n > 400) return killed;  // a failure, or no end in sight
        ++killed;
        check();
      }
    }
    return killed;
  }
};

TEST_F(KilledCommands, AnalyzeLeavesTheOldProjectOrTheNewOne) {
  ASSERT_EQ(Run(Analyze({"--weights", "0,1,1,0,1,1"})), 0) << Err();
  const std::string oldReport = Report();
  Keep("old");
  const auto fresh = Analyze({"--whole-range", "--weights", "1,1,1,1,1,1"});
  ASSERT_EQ(Run(fresh), 0) << Err();
  const std::string newReport = Report();
  ASSERT_NE(oldReport, newReport);

  int olds = 0, news = 0;
  const int killed = KillEverywhere(fresh, [&] {
    const std::string r = Report();
    olds += r == oldReport;
    news += r == newReport;
    EXPECT_TRUE(r == oldReport || r == newReport) << r.substr(0, 300);
  });
  EXPECT_GE(killed, 2 * 11 + 11 + 1);  // every record appended, every file renamed
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);  // a kill after the commit was decided: the load finished it
  EXPECT_EQ(olds + news, killed);

  // What a killed run leaves (up to its partial files) the next run removes.
  BringBack("old");
  ASSERT_EQ(Run(fresh, {"PELORA_TEST_KILL_AT=write:15"}), kKilled);
  EXPECT_GT(Temporaries(), 0);
  ASSERT_EQ(Run(fresh), 0) << Err();
  EXPECT_EQ(Temporaries(), 0);
  EXPECT_EQ(Report(), newReport);
}

TEST_F(KilledCommands, ReweightLeavesTheOldScoresOrTheNewOnes) {
  ASSERT_EQ(Run(Analyze({"--weights", "0,1,1,0,1,1"})), 0) << Err();
  const std::string oldReport = Report();
  Keep("old");
  const std::vector<std::string> reweight = {"reweight", "--project", "s/p.ini", "--weights",
                                             "1,0,0,1,0,0"};
  ASSERT_EQ(Run(reweight), 0) << Err();
  const std::string newReport = Report();
  ASSERT_NE(oldReport, newReport);

  int olds = 0, news = 0;
  const int killed = KillEverywhere(reweight, [&] {
    const std::string r = Report();
    olds += r == oldReport;
    news += r == newReport;
    EXPECT_TRUE(r == oldReport || r == newReport) << r.substr(0, 300);
  });
  EXPECT_GT(killed, 2 * 11);
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);

  BringBack("old");
  ASSERT_EQ(Run(reweight, {"PELORA_TEST_KILL_AT=write:5"}), kKilled);
  EXPECT_GT(Temporaries(), 0);
  ASSERT_EQ(Run(reweight), 0) << Err();
  EXPECT_EQ(Temporaries(), 0);
}

TEST_F(KilledCommands, DetectOutputsAreTheOldSetOrTheNewSet) {
  const std::vector<std::string> names = {"o.csv", "o-pixels.csv", "o.pmp", "o.png"};
  // The new outputs come from a field of the first 60 by 60 micrometres only.
  auto detect = [&](bool field) {
    std::vector<std::string> a = {"detect", "--project", "s/p.ini",  "--all-particles",
                                  "--csv",  "o.csv",     "--pixels", "o-pixels.csv",
                                  "--pmp",  "o.pmp",     "--png",    "o.png"};
    if (field) a.insert(a.end(), {"--field", "0,0,60,0,0,60,60,60"});
    return a;
  };
  auto outputs = [&] {
    std::vector<std::string> v;
    for (const auto& n : names) v.push_back(ReadBytes(work + "/" + n));
    return v;
  };
  ASSERT_EQ(Run(Analyze({"--weights", "0,1,1,0,1,1"})), 0) << Err();
  ASSERT_EQ(Run(detect(false)), 0) << Err();
  const auto oldSet = outputs();
  Keep("old");
  ASSERT_EQ(Run(detect(true)), 0) << Err();
  const auto newSet = outputs();
  ASSERT_NE(oldSet, newSet);

  int olds = 0, news = 0;
  KillEverywhere(detect(true), [&] {
    auto now = outputs();
    if (now != oldSet && now != newSet) {
      // Killed among the renames: the journal says so, and the next run finishes it.
      EXPECT_TRUE(fs::exists(work + "/o.png.commit"));
      for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_TRUE(now[k] == oldSet[k] || now[k] == newSet[k]) << names[k];
      ASSERT_EQ(Run(detect(false)), 0) << Err();
      now = outputs();
      EXPECT_EQ(now, oldSet);
      EXPECT_EQ(Temporaries(), 0);
      return;
    }
    olds += now == oldSet;
    news += now == newSet;
  });
  EXPECT_GT(olds, 0);
}

// Every file of a folder by name; empty when there is no such folder.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// A reader of the report folder finds the old report or the new one, whole, at every
// kill; where the file system cannot exchange the two folders, a kill between its two
// renames leaves both whole beside the journal, and the next report puts the new one in.
TEST_F(KilledCommands, ReportFolderIsTheOldOrTheNewWhole) {
  ASSERT_EQ(Run(Analyze({"--weights", "0,1,1,0,1,1"})), 0) << Err();
  ASSERT_EQ(Run({"report", "--project", "s/p.ini", "--out", "rep"}), 0) << Err();
  const auto oldReport = FolderFiles(work + "/rep");
  Keep("old");
  const std::vector<std::string> fresh = {"report", "--project",    "s/p.ini", "--out",
                                          "rep",    "--size-edges", "10,50"};
  ASSERT_EQ(Run(fresh), 0) << Err();
  const auto newReport = FolderFiles(work + "/rep");
  ASSERT_NE(oldReport, newReport);
  ASSERT_GT(newReport.size(), 6u);

  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchanged" : "renamed away and in");
    std::vector<std::string> env;
    if (!exchange) env.push_back("PELORA_TEST_NO_EXCHANGE=1");
    int olds = 0, between = 0;
    KillEverywhere(fresh,
                   [&] {
                     const auto now = FolderFiles(work + "/rep");
                     olds += now == oldReport;
                     if (now == oldReport || now == newReport) return;
                     // Only between the two renames of the fallback: no folder, the journal, and
                     // both folders whole under their temporary names.
                     EXPECT_FALSE(exchange);
                     EXPECT_TRUE(now.empty());
                     EXPECT_TRUE(fs::exists(work + "/rep.commit"));
                     bool oldKept = false, newKept = false;
                     for (const auto& e : fs::directory_iterator(work)) {
                       if (e.path().extension() != ".part" || !e.is_directory()) continue;
                       const auto kept = FolderFiles(e.path().string());
                       oldKept = oldKept || kept == oldReport;
                       newKept = newKept || kept == newReport;
                     }
                     EXPECT_TRUE(oldKept && newKept);
                     ++between;
                     // The next report finishes the replacement, then puts its own in place.
                     ASSERT_EQ(Run({"report", "--project", "s/p.ini", "--out", "rep"}), 0) << Err();
                     EXPECT_EQ(FolderFiles(work + "/rep"), oldReport);
                     EXPECT_EQ(Temporaries(), 0);
                   },
                   env, {"rename"});  // every write goes into the folder not yet in place
    EXPECT_GT(olds, 0);
    EXPECT_EQ(between > 0, !exchange);
  }
}

}  // namespace
}  // namespace pelora
