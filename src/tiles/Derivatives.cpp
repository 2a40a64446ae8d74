// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/Derivatives.h"

#include <omp.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CpuFeatures.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "tiles/TileFiles.h"

namespace pelora {

namespace {

using WindowStats = DerivativeWindow;

WindowStats StatsOf(const float* x, int n) {
  double sum = 0, sumSq = 0;
  for (int t = 0; t < n; ++t) {
    sum += x[t];
    sumSq += static_cast<double>(x[t]) * x[t];
  }
  const double meanX = static_cast<float>(sum / n);
  const double s = static_cast<float>(sumSq);
  return {n * meanX, s - n * meanX * meanX};
}

// One block of pixels through every band. Per pixel the window sums slide: the
// entering band's term is added and the leaving band's taken off, two updates a band
// whatever the width, in Double as the plain loop sums. Pixels are innermost, and
// each pixel's operations and their order depend on nothing but its own values, so
// the result is the same on every instruction set and however the pixels are cut
// into blocks and shared among threads. A block's sums, the two records it reads and
// the one it writes stay in the first-level cache.
//
// A sum of Singles in Double is exact for any sane spectrum, so the slid sum of y is
// the window's own sum and the Single mean rounds as in the plain loop; the sum of
// x*y is not, and its last bits drift a little from the plain loop's. A step that is
// not exact (a not-a-number, an infinity, a spike far above the rest of the spectrum)
// would carry its error into every later window of the pixel: that pixel's sums are
// then summed afresh over the window, as the plain loop does, until its steps are
// exact again, so a bad value spoils only the windows that hold it.
constexpr std::size_t kBlock = BlockDerivative::kMaxBlock;

struct PixelBlock {
  const float* src;       // the block's first pixel in the first record
  float* dst;             // the same in the result
  std::size_t pixels;     // values from one record of src to the next
  std::size_t dstPixels;  // the same in dst
  std::size_t count;      // pixels in this block, at most kBlock
  const float* x;         // wavenumbers
  const WindowStats* w;   // per window, from the first band of the window
  int bands;
  int width;
};

inline __attribute__((always_inline)) float SlopeOf(double sumY, double sxy, double n,
                                                    const WindowStats& w) {
  const double meanY = static_cast<float>(sumY / n);
  return static_cast<float>((sxy - w.sumX * meanY) / w.sxx);
}

inline __attribute__((always_inline)) void PixelBlockSums(const PixelBlock& b) {
  double sumY[kBlock], sxy[kBlock], inexact[kBlock];
  const std::size_t p = b.pixels, kn = b.count;
  const int h = (b.width - 1) / 2, last = b.bands - h - 1;
  const double n = b.width;
  auto record = [&](int band) { return b.src + static_cast<std::size_t>(band) * p; };
  auto result = [&](int band) { return b.dst + static_cast<std::size_t>(band) * b.dstPixels; };

  {
    const float* y0 = record(0);
    const double x0 = b.x[0];
#pragma omp simd
    for (std::size_t k = 0; k < kn; ++k) {
      sumY[k] = 0.0 + y0[k];
      sxy[k] = 0.0 + x0 * y0[k];
    }
    for (int t = 1; t < b.width; ++t) {
      const float* yt = record(t);
      const double xt = b.x[t];
#pragma omp simd
      for (std::size_t k = 0; k < kn; ++k) {
        sumY[k] += yt[k];
        sxy[k] += xt * yt[k];
      }
    }
    float* out = result(h);
#pragma omp simd
    for (std::size_t k = 0; k < kn; ++k) out[k] = SlopeOf(sumY[k], sxy[k], n, b.w[0]);
  }

  for (int q = h + 1; q <= last; ++q) {
    const float* in = record(q + h);
    const float* off = record(q - h - 1);
    const double xIn = b.x[q + h], xOff = b.x[q - h - 1];
    const WindowStats& w = b.w[q - h];
    float* out = result(q);
    // Counted in Double: an int counted from Double comparisons keeps the baseline
    // from vectorising.
    double anyInexact = 0;
#pragma omp simd reduction(+ : anyInexact)
    for (std::size_t k = 0; k < kn; ++k) {
      const double yIn = in[k], yOff = off[k];
      const double d = yIn - yOff;
      const double s = sumY[k] + d;
      // A sum a + b rounded to c is exact when c - a is b and c - b is a: whichever of
      // a, b is larger, its difference from c is computed exactly.
      const bool exact =
          (d + yOff == yIn) & (yIn - d == yOff) & (s - sumY[k] == d) & (s - d == sumY[k]);
      inexact[k] = exact ? 0.0 : 1.0;
      anyInexact += inexact[k];
      const double t = sxy[k] + (xIn * yIn - xOff * yOff);
      sumY[k] = s;
      sxy[k] = t;
      out[k] = SlopeOf(s, t, n, w);
    }
    if (anyInexact == 0) continue;
    const int r = q - h;
    for (std::size_t k = 0; k < kn; ++k) {
      if (inexact[k] == 0) continue;
      double y = record(r)[k];
      sumY[k] = 0.0 + y;
      sxy[k] = 0.0 + b.x[r] * y;
      for (int t = 1; t < b.width; ++t) {
        y = record(r + t)[k];
        sumY[k] += y;
        sxy[k] += b.x[r + t] * y;
      }
      out[k] = SlopeOf(sumY[k], sxy[k], n, w);
    }
  }

  // The edges copy the nearest centre.
  const std::size_t bytes = kn * sizeof(float);
  for (int e = 0; e < h; ++e) std::memcpy(result(e), result(h), bytes);
  for (int e = last + 1; e < b.bands; ++e) std::memcpy(result(e), result(last), bytes);
}

void PixelBlockBaseline(const PixelBlock& b) {
  PixelBlockSums(b);
}

// Four doubles a step, or eight with AVX-512: the pixels are the lanes, so the width
// changes nothing of any pixel's arithmetic. Without FMA on purpose: a fused multiply-add
// rounds once where the baseline rounds twice, and the results must not depend on the
// processor (the build's -ffp-contract=off holds inside these functions too).
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void PixelBlockAvx2(const PixelBlock& b) {
  PixelBlockSums(b);
}
__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))) void PixelBlockAvx512(
    const PixelBlock& b) {
  PixelBlockSums(b);
}
#else
void PixelBlockAvx2(const PixelBlock& b) {
  PixelBlockSums(b);
}
void PixelBlockAvx512(const PixelBlock& b) {
  PixelBlockSums(b);
}
#endif

using PixelBlockKernel = void (*)(const PixelBlock&);

PixelBlockKernel KernelOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::Avx512:
      return PixelBlockAvx512;
    case InstructionSet::Avx2:
      return PixelBlockAvx2;
    case InstructionSet::Baseline:
      break;
  }
  return PixelBlockBaseline;
}

PixelBlockKernel KernelFor(DerivativeKernel kernel) {
  switch (kernel) {
    case DerivativeKernel::Baseline:
      return PixelBlockBaseline;
    case DerivativeKernel::Avx2:
    case DerivativeKernel::Avx512:
      return DerivativeKernelSupported(kernel)
                 ? KernelOf(kernel == DerivativeKernel::Avx2 ? InstructionSet::Avx2
                                                             : InstructionSet::Avx512)
                 : PixelBlockBaseline;
    case DerivativeKernel::Best:
      break;
  }
  return KernelOf(BestInstructionSet());
}

}  // namespace

bool DerivativeKernelSupported(DerivativeKernel kernel) {
  switch (kernel) {
    case DerivativeKernel::Avx2:
      return CpuHasAvx2();
    case DerivativeKernel::Avx512:
      return CpuHasAvx2() && CpuHasAvx512();
    case DerivativeKernel::Best:
    case DerivativeKernel::Baseline:
      break;
  }
  return true;
}

void CheckDerivativeWidth(int width) {
  if (!DerivativeWidthValid(width))
    throw RangeError("the derivative window width " + std::to_string(width) +
                     " is not valid: it must be an odd number from 3 to 99");
}

void DerivativeOfSeries(const float* x, const float* y, int n, int width, float* out) {
  CheckDerivativeWidth(width);
  std::fill(out, out + n, 0.0f);
  const int h = DerivativeHalfWidth(width);
  if (n < width) return;
  for (int q = h; q <= n - h - 1; ++q) {
    const int r = q - h;
    const WindowStats w = StatsOf(x + r, width);
    double sumY = 0, sxy = 0;
    for (int t = 0; t < width; ++t) sumY += y[r + t];
    const double meanY = static_cast<float>(sumY / width);
    for (int t = 0; t < width; ++t) sxy += static_cast<double>(x[r + t]) * y[r + t];
    out[q] = static_cast<float>((sxy - w.sumX * meanY) / w.sxx);
  }
  std::fill(out, out + h, out[h]);
  std::fill(out + n - h, out + n, out[n - h - 1]);
}

void DerivativeOfCube(const std::vector<float>& waveNo, int width, const SpectralCube& in,
                      SpectralCube& out, DerivativeKernel kernel) {
  const int bands = in.Bands();
  const BlockDerivative derivative(waveNo, width, bands, kernel);
  // Every value is written below, by the thread whose block holds it (zero when the
  // window does not fit), never what a previous tile left in these records.
  out.Reshape(in.Edge(), bands);
  const std::size_t p = in.BandSize();
  const float* src = in.Data();
  float* dst = out.Data();
  // Blocks small enough that every thread has several, for an even share; below 64
  // pixels a block's records are too short to read well.
  const std::size_t threads = static_cast<std::size_t>(std::max(1, omp_get_max_threads()));
  const std::size_t block = std::clamp<std::size_t>((p / (8 * threads) + 7) / 8 * 8, 64, kBlock);
  const std::ptrdiff_t blocks = static_cast<std::ptrdiff_t>((p + block - 1) / block);

#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t i = 0; i < blocks; ++i) {
    const std::size_t k0 = static_cast<std::size_t>(i) * block;
    derivative.Run(src + k0, p, dst + k0, p, std::min(block, p - k0));
  }
}

BlockDerivative::BlockDerivative(const std::vector<float>& waveNo, int width, int bands,
                                 DerivativeKernel kernel)
    : waveNo_(waveNo), width_(width), bands_(bands), kernel_(kernel) {
  CheckDerivativeWidth(width);
  if (waveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the derivatives need " + std::to_string(bands) + " wavenumbers, but only " +
                     std::to_string(waveNo.size()) + " are loaded");
  if (bands >= width) {
    stats_.resize(static_cast<std::size_t>(bands - width + 1));
    for (std::size_t r = 0; r < stats_.size(); ++r) stats_[r] = StatsOf(waveNo.data() + r, width);
  }
}

void BlockDerivative::Run(const float* src, std::size_t srcStride, float* dst,
                          std::size_t dstStride, std::size_t count) const {
  if (bands_ < width_) {
    for (int b = 0; b < bands_; ++b)
      std::memset(dst + static_cast<std::size_t>(b) * dstStride, 0, count * sizeof(float));
    return;
  }
  KernelFor(kernel_)(
      {src, dst, srcStride, dstStride, count, waveNo_.data(), stats_.data(), bands_, width_});
}

void CheckDerivativeInputs(const AnalysisSettings& settings, const MosaicState& mosaic,
                           const LoadedTile& tile) {
  CheckDerivativeWidth(settings.WidthOfArrayToCreateDerivatives);
  const int bands = tile.CubeSPE.Bands();
  if (bands != mosaic.nWaveNo)
    throw RangeError("the tile in memory holds " + std::to_string(bands) + " bands where " +
                     std::to_string(mosaic.nWaveNo) + " are expected");
  if (mosaic.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the derivatives need " + std::to_string(bands) + " wavenumbers, but only " +
                     std::to_string(mosaic.WaveNo.size()) + " are loaded");
}

void ComputeDerivatives(const AnalysisSettings& settings, const MosaicState& mosaic,
                        LoadedTile& tile) {
  const int width = settings.WidthOfArrayToCreateDerivatives;
  CheckDerivativeInputs(settings, mosaic, tile);
  DerivativeOfCube(mosaic.WaveNo, width, tile.CubeSPE, tile.CubeSP1);
  if (settings.Include2ndDerivative)
    DerivativeOfCube(mosaic.WaveNo, width, tile.CubeSP1, tile.CubeSP2);
  tile.DerivativesPending = false;
}

void EnsureDerivatives(const AnalysisSettings& settings, const MosaicState& mosaic,
                       LoadedTile& tile) {
  if (tile.DerivativesPending) ComputeDerivatives(settings, mosaic, tile);
}

void WriteDerivativeFiles(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                          Host& host) {
  BusyScope busy(host);
  CheckDerivativeWidth(settings.WidthOfArrayToCreateDerivatives);
  for (const auto& entry : mosaic.FPAtiles) {
    // Without its wavenumbers a tile's derivatives would be computed against the
    // previous tile's; stop rather than write such files.
    if (!LoadConvertedTile(mosaic, tile, host, entry.FPAfileName)) return;
    ComputeDerivatives(settings, mosaic, tile);
    WriteBandRecords(ChangeExtension(entry.FPAfileName, "sp1"), tile.CubeSP1, mosaic.nWaveNo);
    if (settings.Include2ndDerivative)
      WriteBandRecords(ChangeExtension(entry.FPAfileName, "sp2"), tile.CubeSP2, mosaic.nWaveNo);
  }
}

}  // namespace pelora
