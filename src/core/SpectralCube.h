#pragma once
// The spectra of one tile: band records of Edge() x Edge() Singles, band-major,
// element (b, i, j) at b*F*F + i*F + j. This is the layout of the tile files, so
// one band record is read or written with one call.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "core/Errors.h"
#include "core/HugePages.h"

namespace pelora {

// Leaves new floats unset, so that a cube about to be overwritten whole is not first
// cleared by one thread: its pages are touched by whoever fills them. Large cubes start
// on a huge-page boundary: the kernel copies a file read into such a buffer faster than
// into one that starts 16 bytes past a page, as a plain large allocation does.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kHugePageBytes) return std::allocator<T>::allocate(n);
    void* p = AllocateInHugePages(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kHugePageBytes)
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
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class SpectralCube {
 public:
  int Edge() const { return edge_; }
  int Bands() const { return bands_; }
  bool Empty() const { return bands_ == 0; }
  std::size_t BandSize() const {
    return static_cast<std::size_t>(edge_) * static_cast<std::size_t>(edge_);
  }

  // New records are zero; existing records keep their values (the derivative rule relies on it).
  void Resize(int edge, int bands);
  // The same shape as Resize, but records it adds hold no defined value: for callers
  // that write every record next (a file read, a derivative).
  void Reshape(int edge, int bands);
  void Clear();

  float* Band(int b);
  const float* Band(int b) const;
  float& At(int b, int i, int j);
  float At(int b, int i, int j) const;

  float* Data() { return values_.data(); }
  const float* Data() const { return values_.data(); }
  std::size_t Size() const { return values_.size(); }

 private:
  void Check(int b, int i, int j) const;
  int edge_ = 0;
  int bands_ = 0;
  std::vector<float, UnsetAllocator<float>> values_;
};

}  // namespace pelora
