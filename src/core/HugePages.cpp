#include "core/HugePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace pelora {

void* AllocateInHugePages(std::size_t bytes) {
  const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* p = std::aligned_alloc(kHugePageBytes, whole);
  AdviseHugePages(p, whole);
  return p;
}

void FreeHugePages(void* data) {
  std::free(data);
}

void AdviseHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = kHugePageBytes;
  if (data == nullptr || bytes < 2 * kHuge) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  // Advice only: a kernel without transparent huge pages says no, and the pages stay small.
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace pelora
