// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileCommit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/CommitJournal.h"
#include "core/Errors.h"
#include "core/FolderBounds.h"
#include "core/Paths.h"
#include "core/RetiredFiles.h"
#include "core/TempFiles.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

constexpr const char* kJournalHead = kCommitJournalHead;
constexpr const char* kMoveMark = kCommitMoveMark;

// Commits and recoveries of one folder take turns. Where the file system has no
// locks the commit goes on without: the journal alone still covers a kill.
class FolderLock {
 public:
  explicit FolderLock(const std::string& file) {
    fs::path folder = platform::PathFromUtf8(file).parent_path();
    if (folder.empty()) folder = ".";
    fd_ = platform::LockFolder(platform::Utf8FromPath(folder));
  }
  ~FolderLock() {
    if (fd_ >= 0) platform::Close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(platform::PathFromUtf8(path), ec));
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(platform::PathFromUtf8(path), ec);
  return ec ? path : platform::Utf8FromPath(p.lexically_normal());
}

struct JournalStep {
  std::string From, To;
  bool Move = false;
};

// The steps of the journal when a commit of record could have written every one of
// them; otherwise an IoError naming the journal and the first line that could not.
std::vector<JournalStep> CheckedSteps(const std::vector<std::string>& lines,
                                      const std::string& journal, const std::string& record,
                                      const std::vector<std::string>& folders) {
  auto refuse = [&](const std::string& line, const std::string& why) {
    return JournalRefusal(journal, line, why);
  };
  std::vector<JournalStep> steps;
  for (std::size_t k = 1; k + 1 < lines.size(); k += 2) {
    JournalStep s;
    s.From = lines[k];
    s.To = lines[k + 1];
    if (s.From.rfind(kMoveMark, 0) == 0) {
      s.Move = true;
      s.From.erase(0, std::strlen(kMoveMark));
    }
    for (const std::string* p : {&s.From, &s.To}) {
      if (!IsPlainWholePath(*p)) throw refuse(*p, "which is not a whole plain path");
      if (!LiesInOneOf(*p, folders))
        throw refuse(*p, "which lies outside the folder of '" + record + "'");
      if (SameEntry(*p, journal)) throw refuse(*p, "the journal itself");
    }
    if (FolderOf(s.From) != FolderOf(s.To))
      throw refuse(s.From, "which is not in the folder of its target '" + s.To + "'");
    if (s.Move) {
      if (!LiesInOneOf(s.From, {FolderOf(journal)}))
        throw refuse(s.From, "a move outside the folder of '" + record + "'");
      if (ExtensionOf(s.From) != ExtensionOf(s.To) || SameEntry(s.To, record) ||
          SameEntry(s.From, record))
        throw refuse(s.From, "a move no commit makes");
    } else if (!IsTemporaryNameOf(FileNameOf(s.From), FileNameOf(s.To))) {
      throw refuse(s.From, "which is not a temporary of '" + s.To + "'");
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace

std::string CommitJournalName(const std::string& record) {
  return record + ".commit";
}

FileCommit::FileCommit(std::string record) : FileCommit(std::move(record), {}) {}

FileCommit::FileCommit(std::string record, std::vector<std::string> alsoIn)
    : record_(std::move(record)), folders_(std::move(alsoIn)) {
  FinishInterruptedCommit(record_, folders_);
  folders_.push_back(FolderOf(record_));
}

void FileCommit::CheckWithin(const std::string& path) const {
  CheckWrittenWithin(path, record_, folders_);
}

FileCommit::~FileCommit() {
  if (handedOver_) return;
  for (const Step& s : steps_)
    if (s.Temporary) platform::RemoveFile(s.From);
}

void FileCommit::Write(const std::string& target, const void* data, std::size_t size) {
  CheckWithin(target);
  RemoveStaleTemporaries(target);
  const std::string tmp = TemporaryNameFor(target);
  WriteNewFile(tmp, data, size, target);
  steps_.push_back({tmp, target, true});
}

void FileCommit::Adopt(const std::string& temporary, const std::string& target) {
  CheckWithin(target);
  CheckWithin(temporary);
  steps_.push_back({temporary, target, true});
}

void FileCommit::Move(const std::string& from, const std::string& to) {
  CheckWithin(from);
  CheckWithin(to);
  steps_.push_back({from, to, false});
}

void FileCommit::Commit() {
  if (handedOver_) throw Error(FileMessage(record_, "was committed twice"));
  // The record goes last: until it is in place the old one names the old files.
  std::vector<Step> order;
  for (const Step& s : steps_)
    if (s.To != record_) order.push_back(s);
  for (const Step& s : steps_)
    if (s.To == record_) order.push_back(s);
  for (const Step& s : order) {
    std::error_code ec;
    if (fs::is_directory(platform::PathFromUtf8(s.To), ec))
      throw IoError(FileMessage(s.To, "could not be put in place: it is a folder"));
  }

  FolderLock lock(record_);
  // A journal moves files only in its own folder. A file of another folder that takes
  // a new name gets it through a second link, a temporary like any other; its old name
  // goes once the new result is in place. Without hard links there, the journal moves it.
  std::vector<std::string> linked, oldNames;
  const std::string own = ResolvedFolderOf(record_);
  for (Step& s : order) {
    if (s.Temporary || !Exists(s.From) || ResolvedFolderOf(s.From) == own) continue;
    const std::string tmp = TemporaryNameFor(s.To);
    if (!platform::HardLink(s.From, tmp)) continue;
    linked.push_back(tmp);
    oldNames.push_back(s.From);
    s.From = tmp;
    s.Temporary = true;
  }
  const std::string journal = CommitJournalName(record_);
  if (order.size() > 1) {
    std::string text = std::string(kJournalHead) + "\n";
    // Whole paths: the run that finishes the commit may work from another folder.
    for (const Step& s : order)
      text += (s.Temporary ? "" : kMoveMark) + Absolute(s.From) + "\n" + Absolute(s.To) + "\n";
    try {
      WriteFileAtomic(journal, text);
    } catch (...) {
      for (const std::string& t : linked) platform::RemoveFile(t);
      throw;
    }
  }
  // From here on the new result is decided: should a rename fail or the run be
  // killed, the journal finishes it, so the temporaries are no longer ours to remove.
  handedOver_ = true;
  std::vector<int> replaced;
  // Released however the renames end: a handle only keeps a replaced file's blocks.
  struct ReleaseAtEnd {
    std::vector<int>& Handles;
    ~ReleaseAtEnd() { ReleaseReplacedFiles(std::move(Handles)); }
  } releaseAtEnd{replaced};
  for (const Step& s : order) {
    if (!s.Temporary && !Exists(s.From)) continue;
    const int old = HoldReplacedFile(s.To);
    if (old >= 0) replaced.push_back(old);
    RenameFile(s.From, s.To, s.To);
  }
  if (order.size() > 1) platform::RemoveFile(journal);
  for (const std::string& f : oldNames) platform::RemoveFile(f);
}

void FinishInterruptedCommit(const std::string& record, const std::vector<std::string>& alsoIn) {
  const std::string journal = CommitJournalName(record);
  if (!Exists(journal)) return;
  FolderLock lock(record);
  if (!Exists(journal)) return;  // the run that held the lock has finished it
  const std::vector<std::string> lines =
      ReadJournalLines(journal, "the interrupted save of '" + record + "'");
  if (lines.empty() || lines[0] != kJournalHead || lines.size() % 2 != 1)
    throw IoError(FileMessage(journal, "is not the journal of an interrupted save"));
  std::vector<std::string> folders = alsoIn;
  folders.push_back(FolderOf(record));
  // Every line is judged before the first rename: a journal is obeyed whole or not at all.
  for (const JournalStep& s : CheckedSteps(lines, journal, record, folders)) {
    if (!Exists(s.From)) continue;  // renamed before the run stopped
    try {
      RenameFile(s.From, s.To, s.To);
    } catch (const Error& e) {
      throw IoError(
          FileMessage(record, std::string("an interrupted save cannot be finished: ") + e.what()));
    }
  }
  if (!platform::RemoveFile(journal) && Exists(journal))
    throw IoError(FileMessage(journal, "cannot be removed after finishing the interrupted save"));
}

}  // namespace pelora
