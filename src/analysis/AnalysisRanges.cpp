// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisRanges.h"

#include <algorithm>

#include "core/NumberFormat.h"

namespace pelora {

int FirstAtOrAbove(const std::vector<float>& waveNo, float v) {
  int k = 0;
  const int n = static_cast<int>(waveNo.size());
  while (k < n && waveNo[k] < v) ++k;
  return k;
}

PointSet RangePointSet(const AnalysisSettings& settings, const MosaicState& mosaic, float lo,
                       float hi) {
  const std::vector<float>& waveNo = mosaic.WaveNo;
  const int n = static_cast<int>(waveNo.size());
  PointSet set;
  if (n == 0) return set;
  const int s = FirstAtOrAbove(waveNo, lo);
  const int e = std::min(FirstAtOrAbove(waveNo, hi), n - 1);
  if (s > e) return set;
  if (!settings.ExcludeCO2) {
    set.Parts[0] = {s, e + 1};
    return set;
  }
  const int cu = FirstAtOrAbove(waveNo, settings.CO2boundaries[0]) - 1;
  const int cv = FirstAtOrAbove(waveNo, settings.CO2boundaries[1]);
  // Kept: q <= cu or q >= cv.
  set.Parts[0] = {s, std::min(e, cu) + 1};
  set.Parts[1] = {std::max(s, std::max(cv, cu + 1)), e + 1};
  if (set.Parts[0].Count() == 0) {
    set.Parts[0] = set.Parts[1];
    set.Parts[1] = {};
  }
  return set;
}

std::array<bool, 2> RangesOn(const ReferenceLibrary& library, const RefSpecType& ref) {
  if (library.UseAllSpectraRange) return {true, false};
  return ref.ra;
}

std::array<float, 2> RangeBounds(const ReferenceLibrary& library, const RefSpecType& ref, int m) {
  if (library.UseAllSpectraRange) return {ref.wLow, ref.wHigh};
  return {ref.r[m][1], ref.r[m][0]};
}

float MeanProb(const ProbabilityType& p, const std::array<bool, 2>& on,
               const std::array<std::array<float, 3>, 2>& weights) {
  double sum = 0, weightSum = 0;
  for (int m = 0; m < 2; ++m) {
    if (!on[m]) continue;
    for (int d = 0; d < 3; ++d) {
      sum += static_cast<double>(weights[m][d]) * p.rPearson[m][d];
      weightSum += weights[m][d];
    }
  }
  return weightSum > 0 ? static_cast<float>(sum / weightSum) : 0.f;
}

}  // namespace pelora
