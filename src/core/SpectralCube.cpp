// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SpectralCube.h"

#include <algorithm>
#include <string>

namespace pelora {

void SpectralCube::Resize(int edge, int bands) {
  const std::size_t kept = edge == edge_ ? values_.size() : 0;
  Reshape(edge, bands);
  if (values_.size() > kept)
    std::fill(values_.begin() + static_cast<std::ptrdiff_t>(kept), values_.end(), 0.0f);
}

void SpectralCube::Reshape(int edge, int bands) {
  if (edge < 0 || bands < 0) throw RangeError("cube size is negative");
  if (edge != edge_) {
    values_.clear();
    edge_ = edge;
  }
  bands_ = bands;
  values_.resize(BandSize() * static_cast<std::size_t>(bands));
}

void SpectralCube::Clear() {
  edge_ = bands_ = 0;
  values_.clear();
  values_.shrink_to_fit();
}

void SpectralCube::Check(int b, int i, int j) const {
  if (b < 0 || b >= bands_ || i < 0 || i >= edge_ || j < 0 || j >= edge_)
    throw RangeError("cube index (band " + std::to_string(b) + ", " + std::to_string(i) + ", " +
                     std::to_string(j) + ") is outside the cube of " + std::to_string(bands_) +
                     " bands of " + std::to_string(edge_) + " x " + std::to_string(edge_));
}

float* SpectralCube::Band(int b) {
  Check(b, 0, 0);
  return values_.data() + BandSize() * static_cast<std::size_t>(b);
}
const float* SpectralCube::Band(int b) const {
  Check(b, 0, 0);
  return values_.data() + BandSize() * static_cast<std::size_t>(b);
}
float& SpectralCube::At(int b, int i, int j) {
  Check(b, i, j);
  return values_[BandSize() * static_cast<std::size_t>(b) + static_cast<std::size_t>(i) * edge_ +
                 j];
}
float SpectralCube::At(int b, int i, int j) const {
  Check(b, i, j);
  return values_[BandSize() * static_cast<std::size_t>(b) + static_cast<std::size_t>(i) * edge_ +
                 j];
}

}  // namespace pelora
