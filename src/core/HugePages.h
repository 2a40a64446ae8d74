#pragma once
// Buffers of tens of megabytes that a run fills once and keeps (a tile's cubes, its
// scores) are faulted in 2 MB pages where the system allows it: a 47 MB cube then
// costs 23 page faults instead of 11 000, a third of the first tile's time.
#include <cstddef>

namespace pelora {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// bytes (rounded up to whole huge pages) starting on a huge-page boundary, with the
// advice below; nullptr when there is no memory. Freed by FreeHugePages.
void* AllocateInHugePages(std::size_t bytes);
void FreeHugePages(void* data);

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes); nothing
// for smaller buffers or where the system has none. Only pages not yet touched change.
void AdviseHugePages(void* data, std::size_t bytes);

// v.reserve(n) with the advice above for a new allocation, before anything touches it.
template <typename Vector>
void ReserveInHugePages(Vector& v, std::size_t n) {
  if (v.capacity() >= n) return;
  v.reserve(n);
  AdviseHugePages(v.data(), v.capacity() * sizeof(typename Vector::value_type));
}

}  // namespace pelora
