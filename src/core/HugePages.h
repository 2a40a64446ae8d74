// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffers of tens of megabytes that a run fills once and keeps (a tile's cubes, its
// scores) are faulted in 2 MB pages where the system allows it: a 47 MB cube then
// costs 23 page faults instead of 11 000, a third of the first tile's time.
#include <cstddef>

namespace pelora {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// bytes (rounded up to whole huge pages) starting on a huge-page boundary, asking the
// system for huge pages there (an advice: without them the pages stay small); nullptr
// when there is no memory. Freed by FreeHugePages.
void* AllocateInHugePages(std::size_t bytes);
void FreeHugePages(void* data);

}  // namespace pelora
