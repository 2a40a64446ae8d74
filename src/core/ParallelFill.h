// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling a new large buffer from several threads: the kernel clears each page the first
// time it is touched, and on one thread the probability map of a full sample (85 MB)
// took that thread a quarter of a report's time; spread over the cores it takes a
// fraction. Only plain data is filled this way (its copies cannot throw).
#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace pelora {

// Below this a buffer is filled on the calling thread: starting the threads costs more
// than the pages they would share.
inline constexpr std::size_t kParallelFillFrom = std::size_t{8} << 20;

// Calls body(context, begin, end) over disjoint ranges that cover [0, count), each from
// a thread of the OpenMP team, every range a multiple of `grain` long but the last.
void ForRangesInParallel(std::size_t count, std::size_t grain,
                         void (*body)(void* context, std::size_t begin, std::size_t end),
                         void* context);

template <typename T>
void FillInParallel(T* data, std::size_t count, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  struct Fill {
    T* data;
    const T* value;
  } fill{data, &value};
  // Ranges of whole 2 MB pages, so that no page is cleared by two threads.
  const std::size_t grain = std::max<std::size_t>(1, (std::size_t{2} << 20) / sizeof(T));
  ForRangesInParallel(
      count, grain,
      [](void* context, std::size_t begin, std::size_t end) {
        const Fill& f = *static_cast<const Fill*>(context);
        std::fill(f.data + begin, f.data + end, *f.value);
      },
      &fill);
}

}  // namespace pelora
