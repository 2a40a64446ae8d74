// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hooks that let the tests stop a command at each step of its work. They exist only
// in pelora-cli-test, the command line the tests run (built with PELORA_TEST_HOOKS,
// never installed); in the shipped programs every one of them does nothing, so no
// variable of a user's environment can stop or steer them.
//
//   PELORA_TEST_KILL_AT=rename:N   SIGKILL just before the Nth rename of the process
//   PELORA_TEST_KILL_AT=write:N    SIGKILL half way through its Nth write
//   PELORA_TEST_NO_EXCHANGE=1      a folder is put in place as if the file system
//                                  could not exchange two names in one step

namespace pelora {

// True when this build holds the hooks at all.
bool TestHooksBuilt();

// Kills the process when the hook's count of `kind` ("rename" or "write") reaches N;
// for "write" the caller asks first (WantsKillMidWrite) and kills after half the bytes.
void KillBeforeRenameForTest();
bool WantsKillMidWriteForTest();
[[noreturn]] void KillForTest();

// PELORA_TEST_NO_EXCHANGE is set.
bool ExchangeRefusedForTest();

}  // namespace pelora
