// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data side of the main window's ranges and weights grids: the window hands
// over the cell texts, the workspace takes the values.
#include <array>
#include <string>

#include "core/Workspace.h"

namespace pelora {

// Weights grid cells: [row 0..1 (first, second range)][column "Weight raw", "Weight 1st", "Weight
// 2nd"].
using WeightCells = std::array<std::array<std::string, 3>, 2>;
// Ranges grid cells: [row 0..1 (first, second range)][0 "High bound", 1 "Low bound"].
using RangeCells = std::array<std::array<std::string, 2>, 2>;

// Reads the weights grid into ProbWeights with the run's decimal separator.
// An empty raw or first-derivative cell keeps its weight; with Include2ndDerivative
// an empty second-derivative cell gives 0, without it that column is not read.
// A cell that is not a number throws ConvertError naming the cell, before any weight changes.
void CheckwRangeActive(const UserSettings& user, ReferenceLibrary& library,
                       const WeightCells& cells);

// "Override wavenumber ranges": every reference gets the two ranges of the grid
// (an empty cell gives 0; a decimal comma or point is accepted), and a range is
// active when both bounds are above 0 and the high bound is above the low bound.
// A cell that is not a number throws ConvertError before any reference changes.
void ApplyWaveRanges(ReferenceLibrary& library, const RangeCells& cells);

// The default weights as the weights grid shows them (whole numbers).
WeightCells DefaultWeightCells(const AnalysisSettings& settings);

}  // namespace pelora
