// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The correlation of one tile written as a plain loop, step by step as the
// analysis defines it: index searches on the grid, the reference vector, then
// every pixel and every point. Tests and the benchmark hold the fast path to it.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Settings.h"
#include "core/state/LoadedTile.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora::test {

// Results of the tile in memory (placed at iZero/jZero of `tile`) for every
// reference with RefSpecChecked, in library order: out[slot][i * F + j].
inline std::vector<std::vector<ProbabilityType>> PlainCorrelateTile(
    const AnalysisSettings& settings, const MosaicState& mosaic, const LoadedTile& loaded,
    const ReferenceLibrary& library, const TileType& tile) {
  constexpr double kFlat = 1e-12;
  const int f = mosaic.FPAsize;
  const int nw = static_cast<int>(mosaic.WaveNo.size());
  auto firstAtOrAbove = [&](float v) {
    int k = 0;
    while (k < nw && mosaic.WaveNo[k] < v) ++k;
    return k;
  };
  const int orders = settings.Include2ndDerivative ? 3 : 2;
  std::vector<std::vector<ProbabilityType>> out;
  for (std::size_t b = 0; b < library.RefSpec.size(); ++b) {
    if (b >= library.RefSpecChecked.size() || !library.RefSpecChecked[b]) continue;
    const RefSpecType& ref = library.RefSpec[b];
    std::vector<ProbabilityType> tileOut(static_cast<std::size_t>(f) *
                                         f);  // everything not computed is 0
    std::array<bool, 2> on = library.UseAllSpectraRange ? std::array<bool, 2>{true, false} : ref.ra;
    for (int m = 0; m < 2; ++m) {
      if (!on[m]) continue;
      const float lo = library.UseAllSpectraRange ? ref.wLow : ref.r[m][1];
      const float hi = library.UseAllSpectraRange ? ref.wHigh : ref.r[m][0];
      const int s = firstAtOrAbove(lo);
      int e = firstAtOrAbove(hi);
      if (e > nw - 1) e = nw - 1;  // a bound above the grid is clamped to its last point
      const int cu = firstAtOrAbove(settings.CO2boundaries[0]) - 1;
      const int cv = firstAtOrAbove(settings.CO2boundaries[1]);
      std::vector<int> q;
      for (int k = s; k <= e; ++k)
        if (!(settings.ExcludeCO2 && cu < k && k < cv)) q.push_back(k);
      const double n = static_cast<double>(q.size());
      for (int d = 0; d < orders; ++d) {
        const SpectralCube& cube = d == 0   ? loaded.CubeSPE
                                   : d == 1 ? loaded.CubeSP1
                                            : loaded.CubeSP2;
        double sx = 0, sxx = 0;
        for (int k : q) {
          sx += ref.w[k][d];
          sxx += static_cast<double>(ref.w[k][d]) * ref.w[k][d];
        }
        const double xm = q.empty() ? 0 : sx / n;
        const double Sxx = sxx - n * xm * xm;
        for (int i = 0; i < f; ++i)
          for (int j = 0; j < f; ++j) {
            ProbabilityType& p = tileOut[static_cast<std::size_t>(i) * f + j];
            p.rPearson[m][d] = 0;
            p.Slope[m][d] = 0;
            if (!(mosaic.OverviewMap(tile.iZero + i, tile.jZero + j) > 0) || q.empty()) continue;
            double sy = 0, syy = 0, sxy = 0;
            for (int k : q) {
              const double y = cube.At(k, i, j);
              sy += y;
              syy += y * y;
              sxy += ref.w[k][d] * y;
            }
            const double ym = sy / n;
            const double Syy = syy - n * ym * ym;
            const double Sxy = sxy - n * xm * ym;
            if (Sxx > kFlat * sxx && Syy > kFlat * syy) {
              p.rPearson[m][d] = static_cast<float>(Sxy * Sxy / (Sxx * Syy));
              p.Slope[m][d] = static_cast<float>(Sxy / Sxx);
            }
            if (settings.SuppressNegativeCorrelation && p.Slope[m][d] < 0) p.rPearson[m][d] = 0;
          }
      }
    }
    for (ProbabilityType& p : tileOut) {
      double sum = 0, wsum = 0;
      for (int m = 0; m < 2; ++m)
        if (on[m])
          for (int d = 0; d < 3; ++d) {
            sum += library.ProbWeights[m][d] * static_cast<double>(p.rPearson[m][d]);
            wsum += library.ProbWeights[m][d];
          }
      p.meanProb = wsum > 0 ? static_cast<float>(sum / wsum) : 0.f;
    }
    out.push_back(std::move(tileOut));
  }
  return out;
}

}  // namespace pelora::test
