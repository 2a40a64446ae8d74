// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FolderSwap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/BinaryIO.h"
#include "core/CommitJournal.h"
#include "core/Errors.h"
#include "core/FileCommit.h"
#include "core/FolderBounds.h"
#include "core/Paths.h"
#include "core/TempFiles.h"
#include "core/TestHooks.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(platform::PathFromUtf8(path), ec));
}

std::string Whole(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(platform::PathFromUtf8(path), ec);
  return ec ? path : platform::Utf8FromPath(p.lexically_normal());
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The old content is gone for the reader already; what cannot be removed now stays
// as a dead run's temporary, which a later run removes.
void RemoveRetired(const std::string& retired) {
  std::error_code ec;
  fs::remove_all(platform::PathFromUtf8(retired), ec);
}

// One step: true when the names were exchanged, false when the file system cannot.
bool Exchange(const std::string& a, const std::string& b, const std::string& shown) {
  KillBeforeRenameForTest();
  if (ExchangeRefusedForTest()) return false;
  const platform::Exchange done = platform::ExchangeNames(a, b);
  if (done != platform::Exchange::Failed) return done == platform::Exchange::Done;
  throw IoError(
      FileMessage(shown, std::string("could not be put in place: ") + std::strerror(errno)));
}

}  // namespace

void PutFolderInPlace(const std::string& freshIn, const std::string& targetIn) {
  const std::string fresh = WithoutTrailingSlash(freshIn), target = WithoutTrailingSlash(targetIn);
  FinishInterruptedFolderSwap(target);
  if (!Exists(target)) {
    RenameFile(fresh, target, target);
    return;
  }
  if (Exchange(fresh, target, target)) {
    RemoveRetired(fresh);  // the old folder, under the new one's temporary name
    return;
  }
  const std::string retired = TemporaryNameFor(target), journal = CommitJournalName(target);
  WriteFileAtomic(journal, std::string(kCommitJournalHead) + "\n" + kCommitMoveMark +
                               Whole(target) + "\n" + Whole(retired) + "\n" + Whole(fresh) + "\n" +
                               Whole(target) + "\n");
  RenameFile(target, retired, target);
  try {
    RenameFile(fresh, target, target);
  } catch (const Error&) {
    // The old folder goes back; should even that fail, the journal finishes the work.
    if (platform::ReplaceName(retired, target)) platform::RemoveFile(journal);
    throw;
  }
  platform::RemoveFile(journal);
  RemoveRetired(retired);
}

void FinishInterruptedFolderSwap(const std::string& targetIn) {
  const std::string target = WithoutTrailingSlash(targetIn);
  const std::string journal = CommitJournalName(target);
  if (!Exists(journal)) return;
  const std::vector<std::string> lines =
      ReadJournalLines(journal, "the interrupted replacement of '" + target + "'");
  if (lines.empty() || lines[0] != kCommitJournalHead)
    throw IoError(FileMessage(
        journal, "is not the journal of an interrupted replacement of '" + target + "'"));
  const std::vector<std::string> own = {FolderOf(target)};
  std::vector<std::string> paths;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::string p = lines[k];
    if (k == 1 && p.rfind(kCommitMoveMark, 0) == 0) p.erase(0, std::strlen(kCommitMoveMark));
    if (!IsPlainWholePath(p)) throw JournalRefusal(journal, p, "which is not a whole plain path");
    if (!LiesInOneOf(p, own))
      throw JournalRefusal(journal, p, "which lies outside the folder of '" + target + "'");
    paths.push_back(p);
  }
  if (paths.size() != 4 || lines[1].rfind(kCommitMoveMark, 0) != 0)
    throw IoError(FileMessage(
        journal, "is not the journal of an interrupted replacement of '" + target + "'"));
  const std::string old = paths[0], retired = paths[1], fresh = paths[2], placed = paths[3];
  if (!SameEntry(old, target) || !SameEntry(placed, target))
    throw JournalRefusal(journal, SameEntry(old, target) ? placed : old,
                         "which is not '" + target + "'");
  for (const std::string& p : {retired, fresh})
    if (!IsTemporaryNameOf(FileNameOf(p), FileNameOf(target)) || FolderOf(p) != FolderOf(old))
      throw JournalRefusal(journal, p, "which is not a temporary of '" + target + "'");
  try {
    if (Exists(fresh)) {
      if (Exists(target) && !Exists(retired)) RenameFile(target, retired, target);
      RenameFile(fresh, target, target);
    }
  } catch (const Error& e) {
    throw IoError(FileMessage(
        target, std::string("an interrupted replacement cannot be finished: ") + e.what()));
  }
  if (!platform::RemoveFile(journal) && Exists(journal))
    throw IoError(
        FileMessage(journal, "cannot be removed after finishing the interrupted replacement"));
  RemoveRetired(retired);
}

}  // namespace pelora
