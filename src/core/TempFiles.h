// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files of one run: names that no other run can share, writes whose
// errors give the system's real reason, and the removal of the temporaries that a
// killed run left behind.
//
//   Prob3.prp.48213.9c1e07a2-4.labhost.part   (target, pid, token, host)
#include <cstddef>
#include <string>
#include <vector>

namespace pelora {

// A name beside target, unique to this process and call: target + "." + pid + "." +
// token + "." + host + ".part".
std::string TemporaryNameFor(const std::string& target);

// Whether the file name `name` has the form TemporaryNameFor gives the file name
// `target` (any run, any machine).
bool IsTemporaryNameOf(const std::string& name, const std::string& target);

// Removes the temporaries of target left by runs of this machine that no longer
// live (a temporary folder with all it holds). A live run's temporaries, and another
// machine's, stay. Each folder is looked
// through once per process: a run that died stays dead.
void RemoveStaleTemporaries(const std::string& target);

// Creates path, which must not exist yet, with these bytes. The IoError names
// `shown` (the file the caller writes) and the system's reason.
void WriteNewFile(const std::string& path, const void* data, std::size_t size,
                  const std::string& shown);
// Appends to path (created, or emptied, when `create`); errors as WriteNewFile.
void AppendToFile(const std::string& path, const void* data, std::size_t size, bool create,
                  const std::string& shown);
// One rename(2): to is replaced in one step. IoError naming `shown` and the reason.
void RenameFile(const std::string& from, const std::string& to, const std::string& shown);

// In a build with the test hooks (TestHooks.h), PELORA_TEST_KILL_AT stops the
// three functions above just before their Nth rename or half way through their Nth
// write, so that tests can stop a command at every step of its work.

}  // namespace pelora
