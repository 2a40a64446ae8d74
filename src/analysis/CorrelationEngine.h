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
// when the program runs; a kernel the processor lacks falls back to Baseline.
enum class CorrelationKernel { Best, Baseline, Avx2 };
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

}  // namespace pelora
