// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which map points a reference is correlated over: its ranges, the CO2 window,
// and the weighted score of the ranges that count.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora {

// [Begin, End) of map band indices.
struct BandInterval {
  int Begin = 0;
  int End = 0;
  int Count() const { return End > Begin ? End - Begin : 0; }
};

// The points of one range: at most two intervals (the range less the CO2 window), in band order.
struct PointSet {
  std::array<BandInterval, 2> Parts{};
  int Count() const { return Parts[0].Count() + Parts[1].Count(); }
};

// The index of the first wavenumber at or above v (the count when none is).
int FirstAtOrAbove(const std::vector<float>& waveNo, float v);

// The points from the first band at or above lo to the first band at or above hi
// (the last band when none is: a bound above the grid is clamped to it), less the
// bands from CO2boundaries[0] up to, not including, CO2boundaries[1] when ExcludeCO2 is set.
PointSet RangePointSet(const AnalysisSettings& settings, const MosaicState& mosaic, float lo,
                       float hi);

// The ranges analysed for a reference: the first only, over wLow..wHigh, with
// UseAllSpectraRange; otherwise the ranges whose ra flag is set.
std::array<bool, 2> RangesOn(const ReferenceLibrary& library, const RefSpecType& ref);
// Low and high bound of range m under the same rule.
std::array<float, 2> RangeBounds(const ReferenceLibrary& library, const RefSpecType& ref, int m);

// meanProb: sum of ProbWeights[m][d] * rPearson[m][d] over the ranges on and all
// three orders, divided by the sum of those weights when it is above 0; 0 otherwise.
float MeanProb(const ProbabilityType& p, const std::array<bool, 2>& on,
               const std::array<std::array<float, 3>, 2>& weights);

}  // namespace pelora
