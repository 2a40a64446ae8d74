// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ParallelFill.h"

namespace pelora {

void ForRangesInParallel(std::size_t count, std::size_t grain,
                         void (*body)(void* context, std::size_t begin, std::size_t end),
                         void* context) {
  const auto ranges = static_cast<std::ptrdiff_t>((count + grain - 1) / grain);
#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t r = 0; r < ranges; ++r) {
    const std::size_t begin = static_cast<std::size_t>(r) * grain;
    body(context, begin, std::min(count, begin + grain));
  }
}

}  // namespace pelora
