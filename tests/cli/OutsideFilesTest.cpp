// SPDX-License-Identifier: GPL-3.0-or-later
// A project folder may come from a shared drive or a mail: nothing a file in it says
// (a commit journal, the probability files a project names) moves, overwrites or
// replaces a file outside it. Each hostile case is refused with an error naming the
// file, and every file of the tree is as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

class OutsideFiles : public ::testing::Test {
 public:
  test::TempDir dir;
  std::string work, outside;

  void SetUp() override {
    work = dir / "w";
    outside = dir / "outside";
    fs::create_directories(work);
    fs::create_directories(outside);
    WriteBytes(outside + "/victim.txt", "precious");
    ASSERT_EQ(Run({"demo-data", "--tiles", "2x1", "--fpa", "16", "--bands", "120", "s"}), 0);
    ASSERT_EQ(Run({"analyze", "--library", "s/DemoReferenceSpectra.txt", "--project", "s/p.ini",
                   "s/demo_xy_0000_0000.spe", "s/demo_xy_0001_0000.spe"}),
              0)
        << Err();
  }
  int Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--quiet", "--settings", "u.usd", "--threads", "2"};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunCli(work, all);
  }
  std::string Err() { return ReadBytes(work + "/err.txt"); }

  // Every entry under the test's folder but the run's own output: bytes, link targets.
  std::map<std::string, std::string> Tree() {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(dir.Path()); it != fs::end(it); ++it) {
      const std::string rel = fs::relative(it->path(), dir.Path()).string();
      if (rel == "w/out.txt" || rel == "w/err.txt" || rel == "w/u.usd") continue;
      if (it->is_symlink())
        tree[rel] = "-> " + fs::read_symlink(it->path()).string();
      else if (it->is_directory())
        tree[rel] = "folder";
      else
        tree[rel] = ReadBytes(it->path().string());
    }
    return tree;
  }
};

// A journal placed beside the record a command commits: folder j, record r (whole paths).
struct HostileJournal {
  const char* Name;
  std::function<void(const std::string& j, const std::string& r, const std::string& outside)> Place;
};

void Journal(const std::string& r, const std::string& text) {
  WriteBytes(r + ".commit", "pelora commit\n" + text);
}

const std::vector<HostileJournal> kJournals = {
    {"an outside file as target",
     [](auto j, auto r, auto o) {
       WriteBytes(j + "/evil.txt", "evil");
       Journal(r, j + "/evil.txt\n" + o + "/victim.txt\n");
     }},
    {"an outside file moved in",
     [](auto j, auto r, auto o) {
       Journal(r, "move " + o + "/victim.txt\n" + j + "/stolen.txt\n");
     }},
    {"a path through ..",
     [](auto j, auto r, auto o) {
       const std::string up = j + "/" + fs::relative(o, j).string();
       WriteBytes(o + "/victim.txt.1.0-0.h.part", "evil");
       Journal(r, up + "/victim.txt.1.0-0.h.part\n" + up + "/victim.txt\n");
     }},
    {"a symlinked folder inside",
     [](auto j, auto r, auto o) {
       fs::create_directory_symlink(o, j + "/link");
       WriteBytes(o + "/victim.txt.1.0-0.h.part", "evil");
       Journal(r, j + "/link/victim.txt.1.0-0.h.part\n" + j + "/link/victim.txt\n");
     }},
    {"a non-temporary name",
     [](auto j, auto r, auto) {
       WriteBytes(j + "/evil.txt", "evil");
       Journal(r, j + "/evil.txt\n" + r + "\n");
     }},
    {"a temporary of another target",
     [](auto j, auto r, auto) {
       WriteBytes(j + "/evil.txt.1.0-0.h.part", "evil");
       Journal(r, j + "/evil.txt.1.0-0.h.part\n" + r + "\n");
     }},
    {"a symlinked journal",
     [](auto j, auto r, auto o) {
       WriteBytes(j + "/" + fs::path(r).filename().string() + ".1.0-0.h.part", "evil");
       WriteBytes(o + "/journal.txt", "pelora commit\n" + r + ".1.0-0.h.part\n" + r + "\n");
       fs::create_symlink(o + "/journal.txt", r + ".commit");
     }},
    {"a journal that is a folder",
     [](auto, auto r, auto) {
       fs::create_directories(r + ".commit");
       WriteBytes(r + ".commit/x", "x");
     }},
};

TEST_F(OutsideFiles, HostileJournalsAreRefusedAndNothingIsRenamed) {
  struct Command {
    std::string Folder, Record;  // of the journal, relative to the work folder
    std::vector<std::string> Args;
  };
  ASSERT_EQ(Run({"report", "--project", "s/p.ini", "--out", "rep"}), 0) << Err();
  const std::vector<Command> commands = {
      {"s", "s/p.ini", {"project", "--project", "s/p.ini"}},
      {".", "out.csv", {"detect", "--project", "s/p.ini", "--csv", "out.csv"}},
      {".", "rep", {"report", "--project", "s/p.ini", "--out", "rep"}},
  };
  const std::string kept = dir / "kept";
  fs::copy(work, kept, fs::copy_options::recursive);
  for (const Command& c : commands) {
    for (const HostileJournal& h : kJournals) {
      SCOPED_TRACE(c.Args.front() + ", " + h.Name);
      fs::remove_all(work);
      fs::copy(kept, work, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
      fs::remove_all(outside);
      fs::create_directories(outside);
      WriteBytes(outside + "/victim.txt", "precious");
      const std::string j = fs::weakly_canonical(work + "/" + c.Folder).string();
      h.Place(j, j + "/" + fs::path(c.Record).filename().string(), outside);
      const auto before = Tree();
      EXPECT_NE(Run(c.Args), 0);
      EXPECT_NE(Err().find(fs::path(c.Record).filename().string() + ".commit"), std::string::npos)
          << Err();
      EXPECT_EQ(Tree(), before);
    }
  }
}

// The probability files of a project lie beside it or beside its tiles (where the
// analysis put them); a project that names any other folder has them refused there.
TEST_F(OutsideFiles, ProbabilityFilesAreWrittenOnlyInTheProjectsFolders) {
  const std::string project = ReadBytes(work + "/s/p.ini");
  const std::string marker = "****ProbFiles****\r\n";
  const std::size_t at = project.find(marker);
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::string> reweight = {"reweight", "--project", "s/p.ini", "--weights",
                                             "1,0,0,1,0,0"};
  // Where the project's probability files are said to lie: the folder, then the name written.
  fs::create_directory_symlink(outside, work + "/s/link");
  const std::vector<std::pair<std::string, std::string>> places = {
      {outside, outside + "/"},
      {outside, "s/../../outside/"},
      {outside, "s/link/"},
  };
  for (const auto& [folder, written] : places) {
    SCOPED_TRACE(written);
    std::string moved = project.substr(0, at + marker.size());
    std::size_t line = at + marker.size();
    while (line < project.size() && project.compare(line, 2, "s/") == 0) {
      const std::size_t end = project.find("\r\n", line);
      const std::string name = project.substr(line + 2, end - line - 2);
      fs::copy_file(work + "/s/" + name, folder + "/" + name, fs::copy_options::overwrite_existing);
      moved += written + name + "\r\n";
      line = end + 2;
    }
    moved += project.substr(line);
    WriteBytes(work + "/s/p.ini", moved);
    const auto before = Tree();
    EXPECT_NE(Run(reweight), 0);
    EXPECT_NE(Err().find("s/p.ini"), std::string::npos) << Err();
    EXPECT_NE(Err().find("Prob"), std::string::npos) << Err();
    EXPECT_EQ(Tree(), before);
  }

  // A project kept apart from its tiles still writes them beside the tiles.
  WriteBytes(work + "/s/p.ini", project);
  fs::create_directories(work + "/apart");
  ASSERT_EQ(Run({"analyze", "--library", "s/DemoReferenceSpectra.txt", "--project", "apart/q.ini",
                 "s/demo_xy_0000_0000.spe", "s/demo_xy_0001_0000.spe"}),
            0)
      << Err();
  EXPECT_TRUE(fs::exists(work + "/s/qProb0.prp"));
  EXPECT_EQ(Run({"reweight", "--project", "apart/q.ini", "--weights", "1,0,0,1,0,0"}), 0) << Err();
}

}  // namespace
}  // namespace pelora
