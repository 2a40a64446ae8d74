// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/HeatMapFilter.h"

#include <cmath>

#include "core/NumberFormat.h"

namespace pelora {

const std::array<const char*, 6> kFilterLevels = {"Low - 0.1",    "Medium-Low - 0.2",
                                                  "Medium - 0.3", "Medium-high - 0.4",
                                                  "High - 0.5",   "Very high - 0.6"};

std::array<std::array<std::string, 6>, 2> FilterLevelCells(int level, char sep) {
  std::array<std::array<std::string, 6>, 2> cells;
  const std::string r = FormatGeneral(level * 0.1, sep), s = FormatGeneral(level * 0.01, sep);
  for (auto& row : cells)
    for (int c = 0; c < 6; ++c) row[c] = c % 2 == 0 ? r : s;
  return cells;
}

FilterCuts FilterCutsFromCells(const std::array<std::array<std::string, 6>, 2>& cells) {
  FilterCuts cuts;
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d) {
      cuts.r[m][d] = static_cast<float>(TryParseFloat(cells[m][2 * d]).value_or(0));
      cuts.s[m][d] = static_cast<float>(TryParseFloat(cells[m][2 * d + 1]).value_or(0));
    }
  return cuts;
}

std::array<bool, 2> FilterRangesCounted(const ReferenceLibrary& library,
                                        const AnalysisResults& analysis) {
  if (library.UseAllSpectraRange) return {true, false};
  if (analysis.ProbMapRefSpec >= library.RefSpec.size()) return {false, false};
  return library.RefSpec[analysis.ProbMapRefSpec].ra;
}

void FilterProbMap(const ReferenceLibrary& library, AnalysisResults& analysis,
                   const FilterCuts& cuts) {
  const std::array<bool, 2> counted = FilterRangesCounted(library, analysis);
  double weightSum = 0;
  for (int m = 0; m < 2; ++m)
    if (counted[m])
      for (int d = 0; d < 3; ++d) weightSum += library.ProbWeights[m][d];
  ProbabilityType* p = analysis.ProbMap.Data();
  const std::size_t count =
      static_cast<std::size_t>(analysis.ProbMap.SizeX()) * analysis.ProbMap.SizeY();
  for (std::size_t k = 0; k < count; ++k) {
    ProbabilityType& e = p[k];
    e.meanProb = 0;
    bool pass = true;
    for (int m = 0; m < 2 && pass; ++m) {
      if (!counted[m]) continue;
      for (int d = 0; d < 3; ++d)
        if (!(e.rPearson[m][d] > cuts.r[m][d] &&
              std::fabs(e.Slope[m][d]) > std::fabs(cuts.s[m][d]))) {
          pass = false;
          break;
        }
    }
    if (!pass) continue;
    double sum = 0;
    for (int m = 0; m < 2; ++m)
      if (counted[m])
        for (int d = 0; d < 3; ++d) sum += library.ProbWeights[m][d] * e.rPearson[m][d];
    e.meanProb = static_cast<float>(weightSum > 0 ? sum / weightSum : sum);
  }
}

}  // namespace pelora
