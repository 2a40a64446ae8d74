// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HugePages.h"

#include "core/platform/Platform.h"

namespace pelora {

void* AllocateInHugePages(std::size_t bytes) {
  const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  return platform::AllocateHugePages(whole, kHugePageBytes);
}

void FreeHugePages(void* data) {
  platform::FreeHugePages(data);
}

}  // namespace pelora
