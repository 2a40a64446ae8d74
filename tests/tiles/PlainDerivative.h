// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The derivative as defined, step by step, one pixel at a time: the window statistics once
// per centre band, then every pixel with two passes over the window. The oracle the tests
// hold the fast path to, and the baseline its benchmark measures against.
#include <vector>

#include "core/SpectralCube.h"

namespace pelora::test {

inline void PlainDerivative(const std::vector<float>& x, const SpectralCube& in, int n,
                            SpectralCube& out) {
  const int bands = in.Bands();
  const int h = (n - 1) / 2;
  out.Resize(in.Edge(), bands);
  for (int q = h; q <= bands - h - 1; ++q) {
    const int r = q - h;
    double sx = 0, sxx = 0;
    for (int t = 0; t < n; ++t) {
      sx += x[r + t];
      sxx += static_cast<double>(x[r + t]) * x[r + t];
    }
    const float meanX = static_cast<float>(sx / n);
    const float s = static_cast<float>(sxx);
    const double bigSxx = s - n * static_cast<double>(meanX) * meanX;
    const double sumX = n * static_cast<double>(meanX);
    for (int i = 0; i < in.Edge(); ++i)
      for (int j = 0; j < in.Edge(); ++j) {
        double sy = 0, sxy = 0;
        for (int t = 0; t < n; ++t) sy += in.At(r + t, i, j);
        const float meanY = static_cast<float>(sy / n);
        for (int t = 0; t < n; ++t) sxy += static_cast<double>(x[r + t]) * in.At(r + t, i, j);
        const float d = static_cast<float>((sxy - sumX * meanY) / bigSxx);
        out.At(q, i, j) = d;
        if (q == h)
          for (int b = 0; b < h; ++b) out.At(b, i, j) = d;
        if (q == bands - h - 1)
          for (int b = q + 1; b < bands; ++b) out.At(b, i, j) = d;
      }
  }
}

}  // namespace pelora::test
