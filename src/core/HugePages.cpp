#include "core/HugePages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace pelora {

void* AllocateInHugePages(std::size_t bytes) {
  const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* p = std::aligned_alloc(kHugePageBytes, whole);
  // Advice only: a kernel without transparent huge pages says no, and the pages stay small.
  if (p != nullptr) ::madvise(p, whole, MADV_HUGEPAGE);
  return p;
}

void FreeHugePages(void* data) {
  std::free(data);
}

}  // namespace pelora
