#include "analysis/WeightsGrid.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

TEST(CheckwRangeActive, EmptyCellsAndTheSecondDerivativeColumn) {
  Workspace ws;
  ws.ProbWeights = {{{5, 5, 5}, {5, 5, 5}}};
  ws.Format.DecimalSeparator = ',';
  CheckwRangeActive(ws, {{{"", "2,5", ""}, {"1", "", "3"}}});
  EXPECT_EQ(ws.ProbWeights[0], (std::array<float, 3>{5, 2.5f, 0}));  // empty 2nd: 0
  EXPECT_EQ(ws.ProbWeights[1], (std::array<float, 3>{1, 5, 3}));
  ws.Settings.Include2ndDerivative = false;
  CheckwRangeActive(ws, {{{"1", "1", "9"}, {"1", "1", "x"}}});  // the 2nd column is not read
  EXPECT_EQ(ws.ProbWeights[0][2], 0.f);
  EXPECT_EQ(ws.ProbWeights[1][2], 3.f);
  EXPECT_THROW(CheckwRangeActive(ws, {{{"1.5", "1", "1"}, {"1", "1", "1"}}}),
               ConvertError);  // point with a comma system
  EXPECT_EQ(ws.ProbWeights[0][0], 1.f);
}

TEST(PearsonsCorrelationWeights, AllSixWholeNumbersOrNothingChanges) {
  Workspace ws;
  ReadPearsonsCorrelationWeights(ws, {{{"3", "4", "5"}, {"6", "7", "255"}}});
  EXPECT_EQ(ws.Settings.PearsonsCorrelationWeights[2][1], 255);
  EXPECT_EQ(ws.Settings.PearsonsCorrelationWeights[0][1], 6);
  for (WeightsGrid bad : {WeightsGrid{{{"1", "1", "1"}, {"1", "1", ""}}},
                          WeightsGrid{{{"1", "-1", "1"}, {"1", "1", "1"}}},
                          WeightsGrid{{{"1", "1", "1"}, {"1", "2.0", "1"}}}})
    EXPECT_THROW(ReadPearsonsCorrelationWeights(ws, bad), Error);
  EXPECT_EQ(ws.Settings.PearsonsCorrelationWeights[0][0], 3);
  EXPECT_EQ(SetDefaultsInStrGrid(ws)[1][2], "255");
}

}  // namespace
}  // namespace pelora
