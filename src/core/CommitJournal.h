// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading side of the journals that FileCommit and PutFolderInPlace leave beside
// what they replace. A journal is read only as the plain file it was written as, and
// its paths are taken only in the form a commit writes them.
#include <string>
#include <vector>

#include "core/Errors.h"

namespace pelora {

inline constexpr const char* kCommitJournalHead = "pelora commit";
inline constexpr const char* kCommitMoveMark = "move ";

// The journal's lines; IoError naming the journal when it is not a plain file (a
// symlink, a folder, a device) or cannot be read. `what` is what it would finish.
std::vector<std::string> ReadJournalLines(const std::string& journal, const std::string& what);

// A path as a commit writes it: whole (absolute), with no "." or ".." and no empty part.
bool IsPlainWholePath(const std::string& path);

// Whether a and b name the same entry of the same (resolved) folder.
bool SameEntry(const std::string& a, const std::string& b);

// The IoError of a journal that is not obeyed: it names the journal and the line.
IoError JournalRefusal(const std::string& journal, const std::string& line, const std::string& why);

}  // namespace pelora
