// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spectra of one tile: band records of Edge() x Edge() Singles, band-major,
// element (b, i, j) at b*F*F + i*F + j. This is the layout of the tile files, so
// one band record is read or written with one call.
#include <cstddef>
#include <vector>

#include "core/Errors.h"
#include "core/UnsetAllocator.h"

namespace pelora {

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
