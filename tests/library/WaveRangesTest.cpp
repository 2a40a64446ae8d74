// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/WaveRanges.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace pelora {
namespace {

Workspace WithReferences(int n) {
  Workspace ws;
  ws.Library.RefSpec.resize(n);
  ws.Library.RefSpectraCount = n;
  for (auto& r : ws.Library.RefSpec) {
    r.r = {{{3100, 2700}, {1800, 650}}};
    r.ra = {true, true};
  }
  return ws;
}

TEST(WaveRanges, CheckwRangeActiveReadsTheWeights) {
  struct Case {
    const char* what;
    char sep;
    bool include2nd;
    WeightCells cells;
    std::array<std::array<float, 3>, 2> expected;
  };
  // Every case starts from the weights 9 so that "kept" can be seen.
  const Case cases[] = {
      {"all cells", '.', true, {{{"0", "1", "0.5"}, {"2", "3", "4"}}}, {{{0, 1, 0.5f}, {2, 3, 4}}}},
      {"decimal comma",
       ',',
       true,
       {{{"0,25", "1", "1"}, {"1", "1", "1,5"}}},
       {{{0.25f, 1, 1}, {1, 1, 1.5f}}}},
      {"empty raw and first keep, empty second is 0",
       '.',
       true,
       {{{"", "", ""}, {"1", "", " "}}},
       {{{9, 9, 0}, {1, 9, 0}}}},
      {"second derivative off: its column is not read",
       '.',
       false,
       {{{"1", "1", ""}, {"1", "1", "x"}}},
       {{{1, 1, 9}, {1, 1, 9}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.User.Format.DecimalSeparator = c.sep;
    ws.User.Settings.Include2ndDerivative = c.include2nd;
    ws.Library.ProbWeights = {{{9, 9, 9}, {9, 9, 9}}};
    CheckwRangeActive(ws.User, ws.Library, c.cells);
    EXPECT_EQ(ws.Library.ProbWeights, c.expected);
  }
}

TEST(WaveRanges, CheckwRangeActiveBadCellChangesNothing) {
  Workspace ws;
  ws.Library.ProbWeights = {{{9, 9, 9}, {9, 9, 9}}};
  WeightCells cells{{{"1", "1", "1"}, {"1", "abc", "1"}}};
  try {
    CheckwRangeActive(ws.User, ws.Library, cells);
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("2nd range, \"Weight 1st\""), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ws.Library.ProbWeights[0][0], 9.f);
  // The windows read their cells with the run's separator only.
  ws.User.Format.DecimalSeparator = ',';
  EXPECT_THROW(CheckwRangeActive(ws.User, ws.Library, WeightCells{{{"0.5", "", ""}, {"", "", ""}}}),
               ConvertError);
}

TEST(WaveRanges, OverrideRanges) {
  struct Case {
    const char* what;
    RangeCells cells;
    std::array<bool, 2> ra;
    std::array<std::array<float, 2>, 2> r;
  };
  const Case cases[] = {
      {"first row only", {{{"1800", "1200"}, {"", ""}}}, {true, false}, {{{1800, 1200}, {0, 0}}}},
      {"high below low",
       {{{"1200", "1800"}, {"3000,5", "2800.5"}}},
       {false, true},
       {{{1200, 1800}, {3000.5f, 2800.5f}}}},
      {"a bound of 0", {{{"1800", "0"}, {"0", "0"}}}, {false, false}, {{{1800, 0}, {0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws = WithReferences(3);
    ApplyWaveRanges(ws.Library, c.cells);
    for (const auto& ref : ws.Library.RefSpec) {
      EXPECT_EQ(ref.ra, c.ra);
      EXPECT_EQ(ref.r, c.r);
    }
  }
  Workspace ws = WithReferences(2);
  EXPECT_THROW(ApplyWaveRanges(ws.Library, RangeCells{{{"1800", "1200"}, {"x", ""}}}),
               ConvertError);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[0].r[0][0], 3100.f);  // nothing changed
}

TEST(WaveRanges, DefaultWeightsForTheGrid) {
  Workspace ws;
  auto cells = DefaultWeightCells(ws.User.Settings);
  EXPECT_EQ(cells, (WeightCells{{{"0", "1", "1"}, {"0", "1", "1"}}}));
  ws.User.Settings.PearsonsCorrelationWeights = {{{2, 3}, {4, 5}, {6, 7}}};
  EXPECT_EQ(DefaultWeightCells(ws.User.Settings),
            (WeightCells{{{"2", "4", "6"}, {"3", "5", "7"}}}));
  // What the grid shows reads back into the same weights.
  CheckwRangeActive(ws.User, ws.Library, DefaultWeightCells(ws.User.Settings));
  EXPECT_EQ(ws.Library.ProbWeights, (std::array<std::array<float, 3>, 2>{{{2, 4, 6}, {3, 5, 7}}}));
}

}  // namespace
}  // namespace pelora
