// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TestHooks.h"

#include <cstdlib>

// The shipped programs' hooks: nothing. A program built for the tests links
// core/hooks/TestHooksOn.cpp, whose definitions replace these weak ones.
namespace pelora {

__attribute__((weak)) bool TestHooksBuilt() {
  return false;
}
__attribute__((weak)) void KillBeforeRenameForTest() {}
__attribute__((weak)) bool WantsKillMidWriteForTest() {
  return false;
}
__attribute__((weak)) void KillForTest() {
  std::abort();
}
__attribute__((weak)) bool ExchangeRefusedForTest() {
  return false;
}

}  // namespace pelora
