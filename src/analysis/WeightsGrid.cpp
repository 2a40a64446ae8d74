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

void CheckwRangeActive(Workspace& ws, const WeightsGrid& grid) {
  const char sep = ws.Format.DecimalSeparator;
  auto weights = ws.ProbWeights;
  for (int p = 0; p < 2; ++p) {
    for (int d = 0; d < 2; ++d) {
      const std::string cell = Trim(grid[p][d]);
      if (!cell.empty())
        weights[p][d] = static_cast<float>(ParseFloatStrict(cell, sep, CellName(p, d)));
    }
    if (ws.Settings.Include2ndDerivative) {
      const std::string cell = Trim(grid[p][2]);
      weights[p][2] =
          cell.empty() ? 0.f : static_cast<float>(ParseFloatStrict(cell, sep, CellName(p, 2)));
    }
  }
  ws.ProbWeights = weights;
}

void ReadPearsonsCorrelationWeights(Workspace& ws, const WeightsGrid& grid) {
  auto weights = ws.Settings.PearsonsCorrelationWeights;
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d)
      weights[d][m] = static_cast<std::uint8_t>(ParseInt(Trim(grid[m][d]), 0, 255, CellName(m, d)));
  ws.Settings.PearsonsCorrelationWeights = weights;
}

WeightsGrid SetDefaultsInStrGrid(const Workspace& ws) {
  WeightsGrid grid;
  for (int p = 0; p < 2; ++p)
    for (int c = 0; c < 3; ++c)
      grid[p][c] = std::to_string(ws.Settings.PearsonsCorrelationWeights[c][p]);
  return grid;
}

}  // namespace pelora
