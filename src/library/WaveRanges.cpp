// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/WaveRanges.h"

#include <optional>

#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

namespace {

const char* const kWeightColumns[3] = {"Weight raw", "Weight 1st", "Weight 2nd"};
const char* const kRangeColumns[2] = {"High bound", "Low bound"};
const char* const kRows[2] = {"1st range", "2nd range"};

std::optional<float> WeightCell(const std::string& text, char sep, int row, int col) {
  if (Trim(text).empty()) return std::nullopt;
  return static_cast<float>(ParseFloatStrict(
      text, sep, std::string("weights grid, ") + kRows[row] + ", \"" + kWeightColumns[col] + "\""));
}

}  // namespace

void CheckwRangeActive(const UserSettings& user, ReferenceLibrary& library,
                       const WeightCells& cells) {
  // Every cell is read first, so a bad cell changes no weight.
  auto weights = library.ProbWeights;
  char sep = user.Format.DecimalSeparator;
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 2; ++c)
      if (auto v = WeightCell(cells[p][c], sep, p, c)) weights[p][c] = *v;
    if (user.Settings.Include2ndDerivative)
      weights[p][2] = WeightCell(cells[p][2], sep, p, 2).value_or(0.f);
  }
  library.ProbWeights = weights;
}

void ApplyWaveRanges(ReferenceLibrary& library, const RangeCells& cells) {
  std::array<std::array<float, 2>, 2> r{};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      r[i][j] =
          Trim(cells[i][j]).empty()
              ? 0.f
              : static_cast<float>(ParseFloat(cells[i][j], std::string("ranges grid, ") + kRows[i] +
                                                               ", \"" + kRangeColumns[j] + "\""));
  for (auto& ref : library.RefSpec) {
    ref.r = r;
    for (int i = 0; i < 2; ++i) ref.ra[i] = r[i][0] > 0 && r[i][1] > 0 && r[i][0] > r[i][1];
  }
}

WeightCells DefaultWeightCells(const AnalysisSettings& settings) {
  WeightCells cells;
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 2; ++p)
      cells[p][c] = std::to_string(settings.PearsonsCorrelationWeights[c][p]);
  return cells;
}

}  // namespace pelora
