// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a commit replaces. Freeing a large file's blocks can take longer than
// writing it: on a file system that discards freed blocks the rename over the old
// file waits for the device (replacing 545 MB of earlier results took 0.32 s, a third
// of the analysis that wrote the new ones). The old content is held open across the
// rename, so that the rename frees nothing and no name of it is left; its blocks go
// when the last handle closes, which a front end moves off its own path.
#include <string>
#include <vector>

namespace pelora {

enum class RetiredRemoval {
  Now,         // closed by the commit itself (the default)
  Background,  // closed by a thread of this process
};
void SetRetiredRemoval(RetiredRemoval how);

// A read-only handle on the regular file at path, -1 where there is none.
int HoldReplacedFile(const std::string& path);

// The handles of replaced files, closed as the process's setting says.
void ReleaseReplacedFiles(std::vector<int> handles);

// Before the process ends: the handles still open are closed, or, with `detach`,
// handed to a child process that closes them once this process has ended, so that
// nobody waits for the blocks to be freed.
void FinishRetiredRemovals(bool detach);

}  // namespace pelora
