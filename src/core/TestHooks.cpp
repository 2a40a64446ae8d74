// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TestHooks.h"

#include <cstdlib>

// The shipped programs' hooks: nothing. A program built for the tests links
// core/hooks/TestHooksOn.cpp, whose definitions replace these weak ones. The Windows
// linker does not take a weak definition out of a library, and no program built there
// holds the hooks: the definitions are plain ones.
#ifdef _WIN32
#define PELORA_REPLACEABLE
#else
#define PELORA_REPLACEABLE __attribute__((weak))
#endif

namespace pelora {

PELORA_REPLACEABLE bool TestHooksBuilt() {
  return false;
}
PELORA_REPLACEABLE void KillBeforeRenameForTest() {}
PELORA_REPLACEABLE bool WantsKillMidWriteForTest() {
  return false;
}
PELORA_REPLACEABLE void KillForTest() {
  std::abort();
}
PELORA_REPLACEABLE bool ExchangeRefusedForTest() {
  return false;
}

}  // namespace pelora
