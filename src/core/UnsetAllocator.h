// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "core/HugePages.h"

namespace pelora {

// Leaves new elements unset, so that a buffer about to be overwritten whole (a cube, a
// tile's scores) is not first cleared by one thread: its pages are touched by whoever
// fills them. Large buffers start on a huge-page boundary: the kernel copies a file
// read into such a buffer faster than into one that starts 16 bytes past a page, as a
// plain large allocation does. From half a huge page up, the rounding up to a whole one
// costs less than the small pages it saves faulting: a mosaic's map of 16 tiles (1 MB)
// is one fault instead of 256, where it grows by 16 faults with each tile.
inline constexpr std::size_t kUnsetHugeFrom = kHugePageBytes / 2;

template <typename T>
struct UnsetAllocator : std::allocator<T> {
  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kUnsetHugeFrom) return std::allocator<T>::allocate(n);
    void* p = AllocateInHugePages(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kUnsetHugeFrom)
      std::allocator<T>::deallocate(p, n);
    else
      FreeHugePages(p);
  }
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  // Plain data is left as the memory holds it (an entry's member initialisers would
  // otherwise clear it); anything else is default-initialised.
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    if constexpr (!std::is_trivially_copyable_v<U>) ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace pelora
