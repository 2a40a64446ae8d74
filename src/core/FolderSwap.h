// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder replaced as a unit (a report): the new one is built whole under a
// temporary name beside the old (TemporaryNameFor(target)), then the two names are
// exchanged in one step (platform::ExchangeNames) and the old content,
// now under the temporary name, is removed. A reader sees the old folder or the new
// one, never a mix, and never no folder.
//
// Where the file system cannot exchange names (some network and FUSE file systems),
// the old folder is renamed away and the new one renamed in, with a journal in the
// commit journal's form beside the target:
//
//   <target>.commit:
//     pelora commit
//     move <target>    (the old folder, retired under a temporary name of target)
//     <retired>
//     <fresh>          (the new folder)
//     <target>
//
// A kill between the two renames leaves no folder under the target's name but the
// journal, which the next FinishInterruptedFolderSwap of the target completes.
#include <string>

namespace pelora {

// IoError naming the target and the reason; fresh stays where it is then.
void PutFolderInPlace(const std::string& fresh, const std::string& target);

// Completes a replacement that a killed run left (see above); nothing without a
// journal. IoError naming the journal when it is not one PutFolderInPlace of target
// could have written; then nothing is renamed.
void FinishInterruptedFolderSwap(const std::string& target);

}  // namespace pelora
