// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// First and second derivative of every pixel spectrum: the least-squares slope
// against wavenumber over a sliding window, with the window means and the sum
// of squares rounded to single precision, edges copied from the nearest centre.
// The cube's window sums slide from band to band; a series' are summed afresh.
#include <cstddef>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Throws RangeError for an even or out-of-range width (3 to 99).
void CheckDerivativeWidth(int width);
// The instruction sets the cube derivative is compiled for; every one gives the same
// bytes, whatever the number of threads. Best is the widest the processor runs, chosen
// when the program runs (core/CpuFeatures.h).
enum class DerivativeKernel { Best, Baseline, Avx2, Avx512 };
bool DerivativeKernelSupported(DerivativeKernel kernel);
// out := derivative of `in` (bands x pixels, band-major), sized like `in`.
// Records of `out` are resized to in.Bands(); nothing is computed when bands < width.
// A kernel the processor lacks falls back to Baseline. The slid sums of x*y round
// differently from DerivativeOfSeries', so a value may differ from it in the last bit.
void DerivativeOfCube(const std::vector<float>& waveNo, int width, const SpectralCube& in,
                      SpectralCube& out, DerivativeKernel kernel = DerivativeKernel::Best);
// The statistics of one window of wavenumbers, shared by every pixel. The mean and
// the sum of squares are rounded to Single: that rounding is part of the result.
struct DerivativeWindow {
  double sumX = 0;  // N * mean_x
  double sxx = 0;   // S - N * mean_x^2
};

// The derivative of one block of pixels through every band, for a caller that keeps
// a tile's pixels a block at a time (the analysis, whose blocks then stay in cache):
// the values DerivativeOfCube gives those pixels, whatever the block. src is the
// block's first pixel in the first record, its records srcStride values apart; dst
// the same with dstStride; count is at most kMaxBlock. Zeros when there are fewer bands
// than the width.
class BlockDerivative {
 public:
  static constexpr std::size_t kMaxBlock = 256;
  // Checks the width and the wavenumbers as DerivativeOfCube does; waveNo must outlive this.
  BlockDerivative(const std::vector<float>& waveNo, int width, int bands,
                  DerivativeKernel kernel = DerivativeKernel::Best);
  void Run(const float* src, std::size_t srcStride, float* dst, std::size_t dstStride,
           std::size_t count) const;

 private:
  const std::vector<float>& waveNo_;
  int width_, bands_;
  DerivativeKernel kernel_;
  std::vector<DerivativeWindow> stats_;
};
// The same on one series of n points (used by tests and by the reference library).
void DerivativeOfSeries(const float* x, const float* y, int n, int width, float* out);
// Fills CubeSP1 (and CubeSP2 with Include2ndDerivative) from the cube in memory.
void ComputeDerivatives(const AnalysisSettings& settings, const MosaicState& mosaic,
                        LoadedTile& tile);
// The checks ComputeDerivatives makes before it computes anything (width, bands, wavenumbers).
void CheckDerivativeInputs(const AnalysisSettings& settings, const MosaicState& mosaic,
                           const LoadedTile& tile);
// ComputeDerivatives when DerivativesPending; nothing otherwise.
void EnsureDerivatives(const AnalysisSettings& settings, const MosaicState& mosaic,
                       LoadedTile& tile);
// "Create sp1 and sp2 from spe files": writes the derivative files of every tile.
void WriteDerivativeFiles(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                          Host& host);

}  // namespace pelora
