// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heat map filter: only pixels whose correlations pass cut-offs on r² and on
// the slope, for every order of every counted range, keep a score.
#include <array>
#include <string>

#include "core/state/AnalysisResults.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora {

// The six levels of the filter list.
extern const std::array<const char*, 6> kFilterLevels;

// Cells of the cut-off grid for level L (1 to 6): L * 0.1 in every r² column
// (0, 2, 4) and L * 0.01 in every slope column (1, 3, 5) of both rows.
std::array<std::array<std::string, 6>, 2> FilterLevelCells(int level, char sep);

// Cut-offs per range and order; a cell that is empty or not a number counts as 0.
struct FilterCuts {
  std::array<std::array<float, 3>, 2> r{};
  std::array<std::array<float, 3>, 2> s{};
};
FilterCuts FilterCutsFromCells(const std::array<std::array<std::string, 6>, 2>& cells);

// The ranges that count: the first only with UseAllSpectraRange, otherwise the
// active ranges of reference ProbMapRefSpec.
std::array<bool, 2> FilterRangesCounted(const ReferenceLibrary& library,
                                        const AnalysisResults& analysis);

// Rewrites meanProb of every ProbMap pixel: the weighted mean of the counted r²
// entries when every counted range passes (strictly above the cut, slopes by
// absolute value), otherwise 0.
void FilterProbMap(const ReferenceLibrary& library, AnalysisResults& analysis,
                   const FilterCuts& cuts);

}  // namespace pelora
