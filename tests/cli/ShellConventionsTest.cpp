// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli as a shell user meets it: the global options wherever they are written,
// standard error for messages only, usage errors told as errors, "-" as standard output,
// whole numbers, a wrong kind of file named, and no settings file left in the folder
// the program was started in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class ShellConventions : public ::testing::Test {
 public:
  test::TempDir dir;
  std::string work, config;

  void SetUp() override {
    work = dir / "w/";
    config = dir / "config";
    ASSERT_EQ(Run("-q --settings ../u.usd demo-data ../s --tiles 1x1 --fpa 16 --bands 200").status,
              0);
    CliRun r =
        Run("--settings ../u.usd -q analyze --library ../s/DemoReferenceSpectra.txt "
            "--project ../s/p.ini ../s/demo_xy_0000_0000.spe");
    ASSERT_EQ(r.status, 0) << r.err;
    fs::remove(work + "out.txt");
    fs::remove(work + "err.txt");
  }
  // Run in w/, the user's configuration folder being config/.
  CliRun Run(const std::string& words) {
    const int status = test::WaitCli(
        test::StartProcess(work, {"/bin/sh", "-c", std::string("'") + PELORA_CLI + "' " + words},
                           "out.txt", "err.txt", {"XDG_CONFIG_HOME=" + config}));
    return {status, test::ReadBytes(work + "out.txt"), test::ReadBytes(work + "err.txt")};
  }
  std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      names.insert(fs::relative(e.path(), folder).string());
    return names;
  }
};

TEST_F(ShellConventions, GlobalOptionsAreTakenBeforeOrAfterTheCommand) {
  for (const std::string& words :
       {std::string("-q --threads 2 --decimal-comma --settings ../u.usd --json info "),
        std::string("info -q --threads 2 --decimal-comma --settings ../u.usd --json "),
        std::string("--json info --threads 2 -q --settings ../u.usd --decimal-comma ")}) {
    CliRun r = Run(words + "../s/demo_xy_0000_0000.spe");
    EXPECT_EQ(r.status, 0) << words << "\n" << r.err;
    EXPECT_THAT(r.out, StartsWith("{\"schema\"")) << words;
    EXPECT_THAT(r.out, HasSubstr("\"FPAresolution\":5.5")) << words;  // JSON keeps its point
  }
  // --threads keeps its bound after the command as before it.
  CliRun r = Run("info ../s/demo_xy_0000_0000.spe --threads 5000");
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("--threads"));
}

TEST_F(ShellConventions, TimeUsedOnlyWithVerbose) {
  const std::string analyze =
      " analyze --settings ../u.usd --library ../s/DemoReferenceSpectra.txt "
      "--project ../s/p.ini ../s/demo_xy_0000_0000.spe";
  for (const char* extra : {"", " --json"}) {
    CliRun plain = Run(analyze + extra);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_THAT(plain.err, Not(HasSubstr("Time used"))) << extra;
  }
  CliRun verbose = Run(analyze + " -v");
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_THAT(verbose.err, HasSubstr("Time used for this process: "));
  // Nor before an error.
  CliRun failed =
      Run("analyze --settings ../u.usd --library ../s/none.txt ../s/demo_xy_0000_0000.spe");
  EXPECT_NE(failed.status, 0);
  EXPECT_THAT(failed.err, Not(HasSubstr("Time used")));
}

TEST_F(ShellConventions, UsageErrorsAreToldAsErrors) {
  struct Case {
    std::string words, says;
  };
  for (const Case& c : std::vector<Case>{
           {"frobnicate ../s/p.ini", "unknown command 'frobnicate'"},
           {"-q frobnicate", "unknown command 'frobnicate'"},
           {"info --no-such-option ../s/demo_xy_0000_0000.spe", "--no-such-option"},
           {"demo-data ../d --tiles 2x2x", "'2x2x'"},
           {"demo-data ../d --tiles 2.5x2", "'2.5x2'"},
           {"demo-data ../d --tiles 0x2", "'0x2'"},
           {"info ../s/p.ini", "is a project, not a tile (.spe)"},
           {"info ../s/MachineTypeData.ini", "is the machine data of a mosaic, not a tile"}}) {
    CliRun r = Run("--settings ../u.usd " + c.words);
    EXPECT_NE(r.status, 0) << c.words;
    EXPECT_THAT(r.err, StartsWith("pelora-cli: error: ")) << c.words;
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.words << "\n" << r.err;
  }
  EXPECT_THAT(Run("info ../s/p.ini").err, HasSubstr("--project"));
  EXPECT_FALSE(fs::exists(dir / "d/demo_xy_0000_0000.spe"));
}

TEST_F(ShellConventions, DashIsStandardOutput) {
  CliRun r = Run("--settings ../u.usd probmap --project ../s/p.ini --ref 0 --csv -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, StartsWith("x,y,meanProb\r\n"));
  EXPECT_EQ(r.out.size() - r.out.find_last_of('\n'), 1u);  // ends with a whole line
  EXPECT_FALSE(fs::exists(work + "-"));
  CliRun both = Run("--settings ../u.usd probmap --project ../s/p.ini --ref 0 --csv - --json");
  EXPECT_EQ(both.status, 2);
  EXPECT_THAT(both.err, HasSubstr("standard output"));
}

TEST_F(ShellConventions, NothingIsLeftInTheWorkingFolder) {
  const std::set<std::string> own = {"out.txt", "err.txt"};
  for (const char* words :
       {"--version", "--help", "analyze --help", "info ../s/demo_xy_0000_0000.spe"}) {
    EXPECT_EQ(Run(words).status, 0) << words;
    EXPECT_EQ(FilesIn(work), own) << words;
    EXPECT_TRUE(FilesIn(config).empty()) << words;  // reading writes no settings either
  }
  CliRun v = Run("--version");
  EXPECT_THAT(v.out, HasSubstr("GPL-3.0-or-later"));
  const std::string analyze =
      "-q analyze --library ../s/DemoReferenceSpectra.txt ../s/demo_xy_0000_0000.spe";
  // Where the settings cannot be kept, the warning names the program that was run.
  fs::create_directories(config);
  test::WriteBytes(config + "/pelora", "a file where the folder would be");
  CliRun warned = Run(analyze);
  ASSERT_EQ(warned.status, 0) << warned.err;
  EXPECT_THAT(warned.err, StartsWith("pelora-cli: warning: "));
  EXPECT_THAT(warned.err, HasSubstr("the settings hold for this run only"));
  // A command that keeps the settings keeps them in the configuration folder.
  fs::remove(config + "/pelora");
  CliRun r = Run(analyze);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FilesIn(work), own);
  EXPECT_EQ(fs::file_size(config + "/pelora/UserDefault.usd"), 100u);
  EXPECT_TRUE(r.err.empty()) << r.err;
}

}  // namespace
}  // namespace pelora
