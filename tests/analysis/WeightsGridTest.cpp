// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WeightsGrid.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

TEST(PearsonsCorrelationWeights, AllSixWholeNumbersOrNothingChanges) {
  Workspace ws;
  ReadPearsonsCorrelationWeights(ws.User.Settings, {{{"3", "4", "5"}, {"6", "7", "255"}}});
  EXPECT_EQ(ws.User.Settings.PearsonsCorrelationWeights[2][1], 255);
  EXPECT_EQ(ws.User.Settings.PearsonsCorrelationWeights[0][1], 6);
  for (WeightsGrid bad : {WeightsGrid{{{"1", "1", "1"}, {"1", "1", ""}}},
                          WeightsGrid{{{"1", "-1", "1"}, {"1", "1", "1"}}},
                          WeightsGrid{{{"1", "1", "1"}, {"1", "2.0", "1"}}}})
    EXPECT_THROW(ReadPearsonsCorrelationWeights(ws.User.Settings, bad), Error);
  EXPECT_EQ(ws.User.Settings.PearsonsCorrelationWeights[0][0], 3);
  EXPECT_EQ(DefaultWeightCells(ws.User.Settings)[1][2], "255");
}

}  // namespace
}  // namespace pelora
