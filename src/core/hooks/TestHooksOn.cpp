// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TestHooks.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "core/platform/Platform.h"

// The hooks themselves, linked only into pelora-cli-test (never installed): their
// definitions take the place of the core library's empty ones.
namespace pelora {

namespace {

struct KillAt {
  std::string Kind;
  long N = 0;
};

const KillAt& KillSetting() {
  static const KillAt setting = [] {
    KillAt k;
    const char* v = std::getenv("PELORA_TEST_KILL_AT");
    if (!v) return k;
    const std::string s = v;
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) return k;
    k.Kind = s.substr(0, colon);
    k.N = std::atol(s.c_str() + colon + 1);
    return k;
  }();
  return setting;
}

bool KillHere(const char* kind) {
  const KillAt& k = KillSetting();
  if (k.N <= 0 || k.Kind != kind) return false;
  static std::atomic<long> writes{0}, renames{0};
  std::atomic<long>& count = k.Kind == "write" ? writes : renames;
  return ++count == k.N;
}

}  // namespace

bool TestHooksBuilt() {
  return true;
}

void KillBeforeRenameForTest() {
  if (KillHere("rename")) KillForTest();
}

bool WantsKillMidWriteForTest() {
  return KillHere("write");
}

void KillForTest() {
  platform::KillThisProcess();
  std::abort();
}

bool ExchangeRefusedForTest() {
  static const bool refused = [] {
    const char* v = std::getenv("PELORA_TEST_NO_EXCHANGE");
    return v && std::string(v) == "1";
  }();
  return refused;
}

}  // namespace pelora
