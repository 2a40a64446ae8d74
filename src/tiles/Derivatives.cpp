#include "tiles/Derivatives.h"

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

// The statistics of one window of wavenumbers, shared by every pixel. The mean and
// the sum of squares are rounded to Single: that rounding is part of the result.
struct WindowStats {
  double sumX = 0;  // N * mean_x
  double sxx = 0;   // S - N * mean_x^2
};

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

// One centre band, its pixels innermost a block at a time so the sums stay in the
// first-level cache: per pixel the same sums in t order as the plain loop, so each
// pixel's arithmetic, and so its result, is the same on every instruction set.
struct CentreBand {
  const float* src;    // the first record of the window
  std::size_t pixels;  // values per record
  const float* x;      // the window's wavenumbers
  int width;
  WindowStats w;
  float* out;  // the centre band's record
};

inline __attribute__((always_inline)) void CentreBandSums(const CentreBand& c) {
  constexpr std::size_t kBlock = 512;
  double sumY[kBlock], sxy[kBlock];
  const std::size_t p = c.pixels;
  const double n = c.width;
  for (std::size_t k0 = 0; k0 < p; k0 += kBlock) {
    const std::size_t kn = std::min(kBlock, p - k0);
    const float* y0 = c.src + k0;
    const double x0 = c.x[0];
#pragma omp simd
    for (std::size_t k = 0; k < kn; ++k) {
      sumY[k] = 0.0 + y0[k];
      sxy[k] = 0.0 + x0 * y0[k];
    }
    for (int t = 1; t < c.width; ++t) {
      const float* yb = c.src + static_cast<std::size_t>(t) * p + k0;
      const double xt = c.x[t];
#pragma omp simd
      for (std::size_t k = 0; k < kn; ++k) {
        sumY[k] += yb[k];
        sxy[k] += xt * yb[k];
      }
    }
    float* ob = c.out + k0;
#pragma omp simd
    for (std::size_t k = 0; k < kn; ++k) {
      const double meanY = static_cast<float>(sumY[k] / n);
      ob[k] = static_cast<float>((sxy[k] - c.w.sumX * meanY) / c.w.sxx);
    }
  }
}

void CentreBandBaseline(const CentreBand& c) {
  CentreBandSums(c);
}

// Four doubles a step. Without FMA on purpose: a fused multiply-add rounds once where
// the plain loop rounds twice, and the results must not depend on the processor.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void CentreBandAvx2(const CentreBand& c) {
  CentreBandSums(c);
}
#else
void CentreBandAvx2(const CentreBand& c) {
  CentreBandSums(c);
}
#endif

using CentreBandKernel = void (*)(const CentreBand&);

CentreBandKernel KernelFor(DerivativeKernel kernel) {
  switch (kernel) {
    case DerivativeKernel::Baseline:
      return CentreBandBaseline;
    case DerivativeKernel::Avx2:
      return DerivativeKernelSupported(DerivativeKernel::Avx2) ? CentreBandAvx2
                                                               : CentreBandBaseline;
    case DerivativeKernel::Best:
      break;
  }
  return DerivativeKernelSupported(DerivativeKernel::Avx2) ? CentreBandAvx2 : CentreBandBaseline;
}

}  // namespace

bool DerivativeKernelSupported(DerivativeKernel kernel) {
  return kernel != DerivativeKernel::Avx2 || CpuHasAvx2();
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
  CheckDerivativeWidth(width);
  const int bands = in.Bands();
  if (waveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the derivatives need " + std::to_string(bands) + " wavenumbers, but only " +
                     std::to_string(waveNo.size()) + " are loaded");
  // Every record is written below when the window fits (by the thread that computes
  // it, which also touches its pages first); otherwise the result is zero, never what
  // a previous tile left in these records.
  out.Reshape(in.Edge(), bands);
  if (bands < width) {
    if (out.Size() > 0) std::memset(out.Data(), 0, out.Size() * sizeof(float));
    return;
  }
  const int h = DerivativeHalfWidth(width);
  const std::size_t p = in.BandSize();
  const float* src = in.Data();
  float* dst = out.Data();
  const int last = bands - h - 1;

  const CentreBandKernel centreBand = KernelFor(kernel);

  // Each centre band is independent and writes only its own record (and the edge
  // records it owns), so the result does not depend on the number of threads.
#pragma omp parallel for schedule(static)
  for (int q = h; q <= last; ++q) {
    const int r = q - h;
    float* ob = dst + static_cast<std::size_t>(q) * p;
    centreBand({src + static_cast<std::size_t>(r) * p, p, waveNo.data() + r, width,
                StatsOf(waveNo.data() + r, width), ob});
    if (q == h)
      for (int b = 0; b < h; ++b)
        std::memcpy(dst + static_cast<std::size_t>(b) * p, ob, p * sizeof(float));
    if (q == last)
      for (int b = q + 1; b < bands; ++b)
        std::memcpy(dst + static_cast<std::size_t>(b) * p, ob, p * sizeof(float));
  }
}

void CheckDerivativeInputs(const Workspace& ws) {
  CheckDerivativeWidth(ws.Settings.WidthOfArrayToCreateDerivatives);
  const int bands = ws.CubeSPE.Bands();
  if (bands != ws.nWaveNo)
    throw RangeError("the tile in memory holds " + std::to_string(bands) + " bands where " +
                     std::to_string(ws.nWaveNo) + " are expected");
  if (ws.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the derivatives need " + std::to_string(bands) + " wavenumbers, but only " +
                     std::to_string(ws.WaveNo.size()) + " are loaded");
}

void ComputeDerivatives(Workspace& ws) {
  const int width = ws.Settings.WidthOfArrayToCreateDerivatives;
  CheckDerivativeInputs(ws);
  DerivativeOfCube(ws.WaveNo, width, ws.CubeSPE, ws.CubeSP1);
  if (ws.Settings.Include2ndDerivative) DerivativeOfCube(ws.WaveNo, width, ws.CubeSP1, ws.CubeSP2);
  ws.DerivativesPending = false;
}

void EnsureDerivatives(Workspace& ws) {
  if (ws.DerivativesPending) ComputeDerivatives(ws);
}

void TradeSpaceForTime1Click(Workspace& ws, Host& host) {
  BusyScope busy(host);
  CheckDerivativeWidth(ws.Settings.WidthOfArrayToCreateDerivatives);
  for (const auto& tile : ws.FPAtiles) {
    // Without its wavenumbers a tile's derivatives would be computed against the
    // previous tile's; stop rather than write such files.
    if (!LoadConvertedTile(ws, host, tile.FPAfileName)) return;
    ComputeDerivatives(ws);
    WriteBandRecords(ChangeExtension(tile.FPAfileName, "sp1"), ws.CubeSP1, ws.nWaveNo);
    if (ws.Settings.Include2ndDerivative)
      WriteBandRecords(ChangeExtension(tile.FPAfileName, "sp2"), ws.CubeSP2, ws.nWaveNo);
  }
}

}  // namespace pelora
