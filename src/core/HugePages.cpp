// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HugePages.h"

#include <cstdlib>

#include "core/platform/Platform.h"

namespace pelora {

void* AllocateInHugePages(std::size_t bytes) {
  const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* p = std::aligned_alloc(kHugePageBytes, whole);
  // Advice only: without huge pages there, the pages stay small.
  if (p != nullptr) platform::AdviseHugePages(p, whole);
  return p;
}

void FreeHugePages(void* data) {
  std::free(data);
}

}  // namespace pelora
