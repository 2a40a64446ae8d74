#pragma once
// The weights grid of the main window as plain data: two rows (ranges) of three
// cells ("Weight raw", "Weight 1st", "Weight 2nd").
#include <array>
#include <string>

#include "core/Workspace.h"

namespace pelora {

using WeightsGrid = std::array<std::array<std::string, 3>, 2>;  // [row][column]

// Reads the grid into ProbWeights: an empty raw or first-derivative cell keeps the
// weight; the second-derivative column is read only with Include2ndDerivative (an
// empty cell then sets 0). ConvertError for a cell that is not a number.
void CheckwRangeActive(Workspace& ws, const WeightsGrid& grid);
// PearsonsCorrelationWeights[d][m] := cell (m, d) as a whole number 0 to 255
// (ConvertError or RangeError otherwise); nothing changes unless all six are good.
void ReadPearsonsCorrelationWeights(Workspace& ws, const WeightsGrid& grid);
// The grid as the defaults write it: PearsonsCorrelationWeights as integers.
WeightsGrid SetDefaultsInStrGrid(const Workspace& ws);

}  // namespace pelora
