// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option values the analysis commands share: the reference list's check marks,
// the ranges grid and the weights grid given on the command line.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/WeightsGrid.h"
#include "library/WaveRanges.h"

namespace pelora {

// "a,b,,d" -> {"a", "b", "", "d"}: empty cells stay, as in the grids.
std::vector<std::string> SplitOptionCells(const std::string& text);

// "all" or "I,J,..." (library indices from 0) -> one check mark per reference.
// CLI::ValidationError for an index that is not a number or beyond the library.
std::vector<bool> ParseCheckList(const std::string& text, std::size_t count,
                                 const std::string& option);
// "H1,L1,H2,L2" -> the ranges grid (cells may be empty).
RangeCells ParseRangeCells(const std::string& text, const std::string& option);
// "R1raw,R1d1,R1d2,R2raw,R2d1,R2d2" -> the weights grid.
WeightsGrid ParseWeightCells(const std::string& text, const std::string& option);

}  // namespace pelora
