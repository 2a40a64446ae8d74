// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders a file may name for writing. A project, a journal or any other file
// that names further files may come from elsewhere (mailed, copied from a shared
// drive); what it names is written only where the file itself lies, or where the
// user pointed, never into a folder the file's content alone chose.
#include <string>
#include <vector>

namespace pelora {

// The folder path lies in, with every symlink and ".." resolved as the system would
// follow them; empty when that folder cannot be reached.
std::string ResolvedFolderOf(const std::string& path);

// Whether path's own folder (resolved) is one of `folders` (resolved; "" is the
// current folder). A file name of "." or ".." lies nowhere.
bool LiesInOneOf(const std::string& path, const std::vector<std::string>& folders);

// IoError naming file and namedBy when file does not lie in one of `folders`;
// `which` says what those folders are, for the message.
void CheckWrittenWithin(const std::string& file, const std::string& namedBy,
                        const std::vector<std::string>& folders,
                        const std::string& which = "its own and those given to the command");

}  // namespace pelora
