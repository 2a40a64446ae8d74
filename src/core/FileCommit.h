// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A result made of several files (a project and its probability files, a reweighted
// set, a detection's outputs), committed as a unit.
//
// Every new file is first complete under a temporary name of this run. Commit() then
// writes a journal beside the record (the file that names the others: the project),
// makes one rename per file, the record last, and removes the journal. A kill before
// the journal is in place leaves the old result and temporaries that a later run
// removes; a kill after it leaves the journal, whose remaining renames the next
// FinishInterruptedCommit of the record makes. So a reader sees the old result or
// the new one, never a mix. Commits and recoveries in one folder take turns (a lock
// on the folder), so a reader never finishes a commit that is still running. The
// files replaced are freed as RetiredFiles.h says, off the caller's path where it can.
//
// A journal lies beside its record, and a journal may lie in a shared folder that
// someone else wrote: it is obeyed only as it could have come from a commit, so
// every file it names lies in the journal's own folder (or one the caller names),
// every temporary is this program's temporary of its target, every move keeps its
// file's folder and kind, and the journal is a plain file. Anything else stops the
// recovery before its first rename, with an error naming the journal. A commit
// writes nothing outside those folders either.
//
//   <record>.commit:
//     pelora commit
//     <temporary>      (then the target it becomes; one pair of lines per file)
//     <target>
//     move <from>      (an existing file that takes a new name)
//     <target>
#include <cstdint>
#include <string>
#include <vector>

namespace pelora {

class FileCommit {
 public:
  // Finishes an interrupted commit of the same record first.
  explicit FileCommit(std::string record);
  // A commit that may also put files into `alsoIn` (folders the user gave, or those
  // of the files that named the record); the record's own folder always counts.
  FileCommit(std::string record, std::vector<std::string> alsoIn);
  // A commit that was not made removes its temporaries.
  ~FileCommit();
  FileCommit(const FileCommit&) = delete;
  FileCommit& operator=(const FileCommit&) = delete;

  // The new content of target, written now under a temporary name. Each of these
  // throws IoError naming the file and the record for a file outside the folders.
  void Write(const std::string& target, const void* data, std::size_t size);
  void Write(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    Write(target, bytes.data(), bytes.size());
  }
  void Write(const std::string& target, const std::string& text) {
    Write(target, text.data(), text.size());
  }
  // A temporary the caller wrote itself (named by TemporaryNameFor) that becomes target.
  void Adopt(const std::string& temporary, const std::string& target);
  // An existing file that takes a new name with the others; skipped when it is gone by then.
  // Outside the record's folder it takes the new name through a second link, so that the
  // journal holds a temporary there, never a move.
  void Move(const std::string& from, const std::string& to);

  // The renames, the record last. IoError naming the file and the reason; a target
  // that is a folder fails before anything is renamed.
  void Commit();

 private:
  struct Step {
    std::string From, To;
    bool Temporary;
  };
  void CheckWithin(const std::string& path) const;

  std::string record_;
  std::vector<std::string> folders_;
  std::vector<Step> steps_;
  bool handedOver_ = false;  // committed, or left to the journal
};

// The journal of a commit of record: record + ".commit".
std::string CommitJournalName(const std::string& record);

// Makes the renames that the journal of record still lists, after a run was killed
// in the middle of its commit; nothing when there is no journal. IoError naming the
// record when that cannot be done, naming the journal when it is not one a commit
// of record (with `alsoIn`) could have written; then nothing is renamed.
void FinishInterruptedCommit(const std::string& record,
                             const std::vector<std::string>& alsoIn = {});

}  // namespace pelora
