// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A map array indexed [x][y] with x the outer index. Every indexed access is
// checked; hot loops take Data() after one check of their own bounds.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Errors.h"
#include "core/ParallelFill.h"
#include "core/UnsetAllocator.h"

namespace pelora {

// The largest map the program takes: 2^26 pixels, a square of 8192 pixels a side (45 mm
// at 5.5 µm, beyond any filter). A larger one comes from a damaged file, and its maps
// would take more memory than a lab machine has.
inline constexpr long long kMaxMapPixels = 1LL << 26;

template <typename T>
class Map2D {
 public:
  Map2D() = default;
  Map2D(int nx, int ny, const T& fill = T()) { Resize(nx, ny, fill); }

  // Resizing keeps no old content: every map array is rebuilt whole when its extent changes.
  void Resize(int nx, int ny, const T& fill = T()) {
    if (nx < 0 || ny < 0)
      throw RangeError("map size " + std::to_string(nx) + " x " + std::to_string(ny) +
                       " is negative");
    if (static_cast<long long>(nx) * ny > kMaxMapPixels)
      throw RangeError("a map of " + std::to_string(nx) + " x " + std::to_string(ny) +
                       " pixels is larger than the " + std::to_string(kMaxMapPixels) +
                       " pixels the program takes");
    nx_ = nx;
    ny_ = ny;
    const std::size_t n = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (n * sizeof(T) >= kParallelFillFrom) {
        // Left unset by the allocator, then cleared page by page by every thread.
        if (cells_.size() != n) {
          cells_ = {};
          cells_.resize(n);
        }
        FillInParallel(cells_.data(), n, fill);
        return;
      }
    }
    cells_.assign(n, fill);
  }
  void Clear() {
    nx_ = ny_ = 0;
    cells_.clear();
    cells_.shrink_to_fit();
  }
  void Fill(const T& v) { cells_.assign(cells_.size(), v); }

  int SizeX() const { return nx_; }
  int SizeY() const { return ny_; }
  bool Empty() const { return cells_.empty(); }
  bool Contains(long x, long y) const { return x >= 0 && y >= 0 && x < nx_ && y < ny_; }

  T& At(long x, long y) {
    Check(x, y);
    return cells_[Index(x, y)];
  }
  const T& At(long x, long y) const {
    Check(x, y);
    return cells_[Index(x, y)];
  }
  T& operator()(long x, long y) { return At(x, y); }
  const T& operator()(long x, long y) const { return At(x, y); }

  T* Data() { return cells_.data(); }
  const T* Data() const { return cells_.data(); }
  std::size_t Index(long x, long y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(ny_) +
           static_cast<std::size_t>(y);
  }

 private:
  void Check(long x, long y) const {
    if (!Contains(x, y))
      throw RangeError("map index [" + std::to_string(x) + "][" + std::to_string(y) +
                       "] is outside the map of " + std::to_string(nx_) + " x " +
                       std::to_string(ny_));
  }
  int nx_ = 0;
  int ny_ = 0;
  // Large maps (the probability map of a full sample is 85 MB) in huge pages.
  std::vector<T, UnsetAllocator<T>> cells_;
};

}  // namespace pelora
