// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights grid of the main window as plain data: two rows (ranges) of three
// cells ("Weight raw", "Weight 1st", "Weight 2nd"). ProbWeights are read from it by
// CheckwRangeActive (library/WaveRanges.h); the whole numbers saved with a project here.
#include "core/Settings.h"
#include "library/WaveRanges.h"

namespace pelora {

using WeightsGrid = WeightCells;  // [row][column]

// PearsonsCorrelationWeights[d][m] := cell (m, d) as a whole number 0 to 255
// (ConvertError or RangeError otherwise); nothing changes unless all six are good.
void ReadPearsonsCorrelationWeights(AnalysisSettings& settings, const WeightsGrid& grid);

}  // namespace pelora
