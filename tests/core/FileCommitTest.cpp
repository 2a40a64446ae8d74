// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileCommit.h"

#include <gtest/gtest.h>

#include "support/LinuxOnly.h"
#if PELORA_ON_LINUX
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <functional>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/RetiredFiles.h"
#include "core/TempFiles.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

int CountTemporaries(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    n += e.path().extension() == ".part" || e.path().extension() == ".commit";
  return n;
}

// Only an input/output error is what these writes may throw.
std::string ErrorOf(const std::function<void()>& f) {
  return test::ErrorOf<IoError>(f, "no error");
}

// The message names the file and the system's own reason, never "Success".
TEST(WriteErrors, NameTheFileAndTheRealReason) {
  TempDir dir;
  fs::create_directories(dir / "out.csv");
  WriteBytes(dir / "plain", "a file");
  struct Case {
    std::string path, reason;
  };
  // Windows says "not found" below a plain file. Each reason is copied out at once: there
  // strerror's text lives in one buffer that the next call overwrites.
  const auto reason = [](int e) { return std::string(std::strerror(e)); };
  const Case cases[] = {{dir / "out.csv", reason(EISDIR)},
                        {dir.Path() + "none/x.bin", reason(ENOENT)},
                        {dir.Path() + "plain/x.bin", reason(PELORA_ON_LINUX ? ENOTDIR : ENOENT)}};
  for (const Case& c : cases) {
    const std::string what = ErrorOf([&] { WriteFileAtomic(c.path, "data", 4); });
    EXPECT_NE(what.find("'" + c.path + "'"), std::string::npos) << what;
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
  }
  EXPECT_EQ(CountTemporaries(dir.Path()), 0);
}

// A full disk: every write goes through the same loop as this one.
TEST(WriteErrors, AFullDiskIsSaidSo) {
  PELORA_NEEDS_LINUX("/dev/full");
  const std::string full = ErrorOf([] {
    const std::string data(1 << 16, 'x');
    AppendToFile("/dev/full", data.data(), data.size(), false, "report.csv");
  });
  EXPECT_EQ(full, "'report.csv': could not be written: " + std::string(std::strerror(ENOSPC)));
}

TEST(TempFiles, NamesAreTheRunsOwnAndOnlyDeadRunsTemporariesGo) {
#if !PELORA_ON_LINUX
  GTEST_SKIP() << "needs fork, for a process id that no longer lives, which this system lacks";
#else
  TempDir dir;
  const std::string target = dir / "Prob3.prp";
  const std::string mine = TemporaryNameFor(target);
  EXPECT_NE(mine, TemporaryNameFor(target));
  const std::string pid = "." + std::to_string(getpid()) + ".";
  ASSERT_EQ(mine.compare(0, target.size() + pid.size(), target + pid), 0) << mine;

  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);                                        // a pid that no longer lives
  const std::string rest = mine.substr(target.size() + pid.size());  // token, host, ".part"
  const std::string dead = target + "." + std::to_string(child) + "." + rest;
  const std::string otherHost = target + "." + std::to_string(child) + ".0-0.elsewhere.part";
  const std::string otherTarget = dir / ("Prob3.prp.bak." + std::to_string(child) + "." + rest);
  for (const auto& f : {mine, dead, otherHost, otherTarget}) WriteBytes(f, "partial");
  RemoveStaleTemporaries(target);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(mine));         // this run lives
  EXPECT_TRUE(fs::exists(otherHost));    // another machine's run may live
  EXPECT_TRUE(fs::exists(otherTarget));  // not a temporary of this file
#endif
}

// What a kill in the middle of the renames leaves: some files new, the others still
// under their temporaries, and the journal. The next reader finishes the commit.
TEST(FileCommit, InterruptedCommitIsFinishedByTheNextReader) {
  TempDir dir;
  const std::string a = dir / "sProb0.prp", b = dir / "sProb1.prp", record = dir / "s.ini";
  for (const auto& f : {a, b, record}) WriteBytes(f, "old");
  const std::string ta = TemporaryNameFor(a), tb = TemporaryNameFor(b),
                    tr = TemporaryNameFor(record);
  WriteBytes(a, "new");  // ta was renamed before the kill
  WriteBytes(tb, "new");
  WriteBytes(tr, "new");
  WriteBytes(CommitJournalName(record), "pelora commit\n" + ta + "\n" + a + "\n" + tb + "\n" + b +
                                            "\n" + tr + "\n" + record + "\n");
  FinishInterruptedCommit(record);
  for (const auto& f : {a, b, record}) EXPECT_EQ(ReadBytes(f), "new") << f;
  EXPECT_EQ(CountTemporaries(dir.Path()), 0);
  FinishInterruptedCommit(record);  // nothing left to do

  WriteBytes(CommitJournalName(record), "something else\n");
  EXPECT_NE(ErrorOf([&] { FinishInterruptedCommit(record); }).find("s.ini.commit"),
            std::string::npos);
}

// A project kept apart from its tiles commits into both folders: its journal is
// obeyed, and its commit made, only where the caller names the second folder.
TEST(FileCommit, AnotherFolderOnlyWhereTheCallerNamesIt) {
  TempDir dir;
  const std::string record = dir / "a/p.ini", prob = dir / "b/pProb0.prp";
  for (const auto& f : {record, prob}) WriteBytes(f, "old");
  const std::string tp = TemporaryNameFor(prob), tr = TemporaryNameFor(record);
  WriteBytes(tp, "new");
  WriteBytes(tr, "new");
  WriteBytes(CommitJournalName(record),
             "pelora commit\n" + tp + "\n" + prob + "\n" + tr + "\n" + record + "\n");
  const std::string what = ErrorOf([&] { FinishInterruptedCommit(record); });
  EXPECT_NE(what.find("p.ini.commit"), std::string::npos) << what;
  EXPECT_NE(what.find(prob), std::string::npos) << what;
  for (const auto& f : {record, prob}) EXPECT_EQ(ReadBytes(f), "old") << f;
  FinishInterruptedCommit(record, {dir.Path() + "b"});
  for (const auto& f : {record, prob}) EXPECT_EQ(ReadBytes(f), "new") << f;
  EXPECT_EQ(CountTemporaries(dir.Path() + "a") + CountTemporaries(dir.Path() + "b"), 0);

  {
    FileCommit commit(record);
    const std::string refused = ErrorOf([&] { commit.Write(prob, std::string("newer")); });
    EXPECT_NE(refused.find("'" + prob + "'"), std::string::npos) << refused;
    EXPECT_NE(refused.find("'" + record + "'"), std::string::npos) << refused;
  }
  EXPECT_EQ(CountTemporaries(dir.Path() + "b"), 0);
  {
    FileCommit commit(record, {dir.Path() + "b/"});
    commit.Write(prob, std::string("newer"));
    commit.Write(record, std::string("newer"));
    commit.Move(prob, dir / "b/qProb0.prp");  // given its new name through a second link
    commit.Commit();
  }
  EXPECT_EQ(ReadBytes(record), "newer");
  EXPECT_EQ(ReadBytes(dir / "b/qProb0.prp"), "new");
  EXPECT_FALSE(fs::exists(prob));
  EXPECT_EQ(CountTemporaries(dir.Path() + "a") + CountTemporaries(dir.Path() + "b"), 0);

  // A journal's moves stay in its own folder, whatever other folder the caller allows.
  WriteBytes(CommitJournalName(record),
             "pelora commit\nmove " + dir / "b/qProb0.prp" + "\n" + dir / "b/q.prp" + "\n");
  EXPECT_NE(
      ErrorOf([&] { FinishInterruptedCommit(record, {dir.Path() + "b"}); }).find("p.ini.commit"),
      std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "b/qProb0.prp"));
}

TEST(FileCommit, AllInPlaceOrNoneAndNoTemporaryLeft) {
  TempDir dir;
  const std::string a = dir / "a.csv", record = dir / "m.png";
  WriteBytes(a, "old");
  WriteBytes(record, "old");
  fs::create_directories(dir / "px.csv");
  {
    FileCommit commit(record);
    commit.Write(a, std::string("new"));
    commit.Write(dir / "px.csv", std::string("new"));
    commit.Write(record, std::string("new"));
    const std::string what = ErrorOf([&] { commit.Commit(); });
    EXPECT_NE(what.find("px.csv"), std::string::npos) << what;
  }
  EXPECT_EQ(ReadBytes(a), "old");
  EXPECT_EQ(ReadBytes(record), "old");
  EXPECT_EQ(CountTemporaries(dir.Path()), 0);
  {
    FileCommit commit(record);
    commit.Write(a, std::string("new"));
    commit.Write(record, std::string("new"));
    commit.Move(dir / "gone.prp", dir / "moved.prp");  // a file gone by then is skipped
    commit.Commit();
  }
  EXPECT_EQ(ReadBytes(a), "new");
  EXPECT_EQ(ReadBytes(record), "new");
  EXPECT_FALSE(fs::exists(dir / "moved.prp"));
  EXPECT_EQ(CountTemporaries(dir.Path()), 0);
  {
    FileCommit abandoned(record);
    abandoned.Write(a, std::string("newer"));
  }
  EXPECT_EQ(ReadBytes(a), "new");
  EXPECT_EQ(CountTemporaries(dir.Path()), 0);
}

// The content a commit replaced stays open until the process lets it go (at once, by a
// thread, or in a child after the process has ended), and no name of it is left.
TEST(FileCommit, ReplacedContentIsHeldOnlyUntilItIsReleased) {
  struct Restore {
    ~Restore() { SetRetiredRemoval(RetiredRemoval::Now); }
  } restore;
  // This process's handles on files of `folder` that no name leads to any more.
  auto heldReplaced = [](const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const std::string target = fs::read_symlink(e.path(), ec).string();
      n += !ec && target.rfind(folder, 0) == 0 && target.find(" (deleted)") != std::string::npos;
    }
    return n;
  };
  struct Case {
    RetiredRemoval How;
    bool Detach;
  };
  for (const Case c : {Case{RetiredRemoval::Now, false}, Case{RetiredRemoval::Background, false},
                       Case{RetiredRemoval::Background, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.How)) + (c.Detach ? " detached" : ""));
    TempDir dir;
    const std::string a = dir / "pProb0.prp", b = dir / "pProb1.prp", record = dir / "p.ini";
    for (const auto& f : {a, b, record}) WriteBytes(f, "old");
    SetRetiredRemoval(c.How);
    {
      FileCommit commit(record);
      for (const auto& f : {a, b, record}) commit.Write(f, std::string("new"));
      commit.Commit();
    }
    for (const auto& f : {a, b, record}) EXPECT_EQ(ReadBytes(f), "new") << f;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
    if (c.How == RetiredRemoval::Now) {
      EXPECT_EQ(heldReplaced(dir.Path()), 0);
    }
    FinishRetiredRemovals(c.Detach);
    EXPECT_EQ(heldReplaced(dir.Path()), 0);
  }
}

}  // namespace
}  // namespace pelora
