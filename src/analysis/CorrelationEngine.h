// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The correlation of every pixel of the tile in memory with every checked
// reference. Per tile and order the pixel spectra form a P x B matrix; the cross
// sums of all references and ranges come from one product per block of pixels with
// the matrix of the references, the sums of y and y^2 over a range from per-pixel
// prefix sums, and slope and r^2 from those sums, all in kernels of our own.
// The sums are taken in double about the reference's mean and a per-pixel shift,
// which gives the defined r^2 and slope without the cancellation of the textbook
// sums for spectra with a large offset (transmittance near 100, say).
// Pixels are spread over the cores; each pixel's arithmetic is the same whatever
// the number of threads, so the results are too.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/AnalysisRanges.h"
#include "core/Settings.h"
#include "core/state/LoadedTile.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora {

// Relative size below which a sum of squares about the mean counts as zero: the
// double rounding of the sums stays far below it, while a spectrum whose values
// differ by less than this can only be flat data carried in Singles.
constexpr double kFlatRelative = 1e-12;

struct RefPlan {
  std::uint32_t Ref = 0;
  std::array<bool, 2> On{};
  std::array<PointSet, 2> Points{};
};

struct AnalysisPlan {
  int Orders = 2;  // 3 with Include2ndDerivative
  std::vector<RefPlan> Refs;
};

// The instruction sets the kernels (band sums, cross sums, slope and r^2) are compiled
// for; every one gives the same bytes. Best is the widest the processor runs, chosen
// when the program runs (core/CpuFeatures.h: PELORA_KERNELS caps it); a kernel the
// processor lacks falls back to Baseline. The derivatives computed inside the
// correlation take the same set.
enum class CorrelationKernel { Best, Baseline, Avx2, Avx512 };
bool CorrelationKernelSupported(CorrelationKernel kernel);

// One entry per reference with RefSpecChecked, in library order (w from matching).
AnalysisPlan PlanAnalysis(const AnalysisSettings& settings, const MosaicState& mosaic,
                          const ReferenceLibrary& library);

// Results for `tile` from the cubes in memory: out[slot * FPAsize^2 + i * FPAsize + j],
// slot the position in plan.Refs. Entries of ranges not analysed and of orders not
// computed are 0; meanProb is filled from ProbWeights. Pixels whose OverviewMap
// value is not above 0 get 0 entries.
void CorrelateTile(const AnalysisSettings& settings, const MosaicState& mosaic,
                   const LoadedTile& loaded, const ReferenceLibrary& library, const TileType& tile,
                   const AnalysisPlan& plan, TileScores& out,
                   CorrelationKernel kernel = CorrelationKernel::Best);

// The pixels a thread takes at a time; a block's spectra and sums stay in its caches.
constexpr int kCorrelationBlockPixels = 128;

// The arithmetic of CorrelateTile without its memory: one block of pixels whose spectra
// are already in cache, through the same code as a tile's blocks, on the calling thread,
// with its derivatives computed in the block. What the benchmark of the arithmetic floor
// runs: each thread its own, nothing read or written beyond the block's buffers.
class ResidentCorrelation {
 public:
  ResidentCorrelation(const AnalysisSettings& settings, const MosaicState& mosaic,
                      const ReferenceLibrary& library, const AnalysisPlan& plan,
                      CorrelationKernel kernel = CorrelationKernel::Best);
  // `passes` times the block: kCorrelationBlockPixels values a band, every band of the
  // map, band after band. out holds the block's entries as CorrelateTile's of a tile of
  // that many pixels.
  void Run(const std::vector<float>& block, int passes, TileScores& out) const;
  // Floating-point operations one pixel takes, counted from the kernels' loops.
  double FlopsPerPixel() const { return flops_; }

 private:
  AnalysisPlan plan_;
  const std::vector<float>& waveNo_;
  int bands_, width_;
  bool suppress_;
  CorrelationKernel kernel_;
  std::array<std::array<float, 3>, 2> weights_;
  double flops_ = 0;
  std::shared_ptr<const void> work_;
};

}  // namespace pelora
