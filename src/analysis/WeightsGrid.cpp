// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WeightsGrid.h"

#include "core/NumberFormat.h"

namespace pelora {

namespace {
const char* const kColumnNames[3] = {"Weight raw", "Weight 1st", "Weight 2nd"};

std::string CellName(int row, int column) {
  std::string name = "\"";
  name += kColumnNames[column];
  name += "\" of range ";
  name += std::to_string(row + 1);
  return name;
}
}  // namespace

void ReadPearsonsCorrelationWeights(AnalysisSettings& settings, const WeightsGrid& grid) {
  auto weights = settings.PearsonsCorrelationWeights;
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d)
      weights[d][m] = static_cast<std::uint8_t>(ParseInt(Trim(grid[m][d]), 0, 255, CellName(m, d)));
  settings.PearsonsCorrelationWeights = weights;
}

}  // namespace pelora
