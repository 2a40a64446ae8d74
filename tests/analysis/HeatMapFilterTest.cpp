// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/HeatMapFilter.h"

#include <gtest/gtest.h>

#include "core/Workspace.h"

namespace pelora {
namespace {

// The cells of a row alternate between a cut for r and a cut for the slope, the latter a tenth of
// the former: level 3 gives 0.3 and 0.03, repeated three times.
TEST(HeatMapFilter, LevelsFillEveryCellOfBothRows) {
  auto cells = FilterLevelCells(3, '.');
  for (const auto& row : cells) {
    EXPECT_EQ(row[0], "0.3");
    EXPECT_EQ(row[4], "0.3");
    EXPECT_EQ(row[1], "0.03");
    EXPECT_EQ(row[5], "0.03");
  }
  EXPECT_EQ(FilterLevelCells(6, ',')[1][2], "0,6");
  EXPECT_EQ(std::string(kFilterLevels[2]), "Medium - 0.3");
}

TEST(HeatMapFilter, BadOrEmptyCellsCountAsZeroAndCommasArePoints) {
  std::array<std::array<std::string, 6>, 2> cells;
  // Read in pairs of r and slope: (0.3, 0), (0, 0.02) and (0.1, -0.5). A minus sign is kept here,
  // and the second row stays empty.
  cells[0] = std::array<std::string, 6>{"0,3", "x", "", "0.02", "0.1", "-0.5"};
  FilterCuts c = FilterCutsFromCells(cells);
  EXPECT_FLOAT_EQ(c.r[0][0], 0.3f);
  EXPECT_FLOAT_EQ(c.s[0][0], 0.f);
  EXPECT_FLOAT_EQ(c.r[0][1], 0.f);
  EXPECT_FLOAT_EQ(c.s[0][2], -0.5f);
}

struct PixelCase {
  const char* what;
  std::array<float, 3> r;
  std::array<float, 3> s;
  float expected;
};

TEST(HeatMapFilter, StrictCutsAbsoluteSlopesAndTheWeightedMean) {
  const PixelCase cases[] = {
      {"passes", {0.4f, 0.5f, 0.6f}, {0.5f, 0.5f, 0.5f}, (1 * 0.5f + 1 * 0.6f) / 2},
      {"r equal to the cut fails", {0.4f, 0.3f, 0.6f}, {0.5f, 0.5f, 0.5f}, 0},
      {"negative slope by absolute value",
       {0.4f, 0.5f, 0.6f},
       {-0.5f, 0.5f, 0.5f},
       (0.5f + 0.6f) / 2},
      {"slope below the cut", {0.4f, 0.5f, 0.6f}, {0.5f, 0.02f, 0.5f}, 0},
  };
  for (const PixelCase& c : cases) {
    Workspace ws;
    ws.Analysis.ProbMap.Resize(2, 1);
    ws.Library.RefSpec.resize(1);
    // Only the first range is switched on. The second has r and slope of zero and weights of 5, so
    // counting it would change the result.
    ws.Library.RefSpec[0].ra = {true, false};
    ws.Library.ProbWeights = {{{0, 1, 1}, {5, 5, 5}}};
    ProbabilityType& p = ws.Analysis.ProbMap.At(1, 0);
    p.rPearson[0] = c.r;
    p.Slope[0] = c.s;
    // Differs from each expected value, so a score the filter left untouched would be noticed.
    p.meanProb = 0.9f;
    ws.Analysis.ProbMap.At(0, 0).meanProb = 0.9f;  // all zero: fails
    FilterCuts cuts = FilterCutsFromCells(FilterLevelCells(3, '.'));
    FilterProbMap(ws.Library, ws.Analysis, cuts);
    EXPECT_FLOAT_EQ(p.meanProb, c.expected) << c.what;
    EXPECT_EQ(ws.Analysis.ProbMap.At(0, 0).meanProb, 0.f);
  }
}

TEST(HeatMapFilter, WholeRangeCountsTheFirstRangeOnly) {
  Workspace ws;
  ws.Library.RefSpec.resize(1);
  ws.Library.RefSpec[0].ra = {false, true};
  EXPECT_EQ(FilterRangesCounted(ws.Library, ws.Analysis), (std::array<bool, 2>{false, true}));
  // The whole-range setting overrides the reference's own switches, so the result flips although
  // ra still says {false, true}.
  ws.Library.UseAllSpectraRange = true;
  EXPECT_EQ(FilterRangesCounted(ws.Library, ws.Analysis), (std::array<bool, 2>{true, false}));
}

}  // namespace
}  // namespace pelora
