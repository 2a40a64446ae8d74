// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/OverviewScale.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace pelora {
namespace {

// The stretch ignores the cells outside every tile and the extremes of a few pixels, and still
// gives a range to colour over when every value is the same.
TEST(OverviewScale, PercentileRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> values;
    double lo, hi;
  };
  std::vector<float> ramp;  // 1 ... 100, one dead pixel far below and one saturated far above
  for (int k = 1; k <= 100; ++k) ramp.push_back(static_cast<float>(k));
  ramp.push_back(-1e6f);
  ramp.push_back(1e6f);
  const std::vector<Case> cases = {
      {ramp, 1, 100},  // ranks 1 and 100 of the 102 values: the two extremes are left out
      {{nan, 0.2f, nan, 0.4f}, 0.2, 0.4},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0.3f, 0.5f}, 0.3, 0.5},  // the empty cells of a small tile
      {{0.7f, 0.7f, nan}, 0.2, 1.2},                     // one value: a unit around it
      {{nan, nan}, 0, 1},                                // no value at all
  };
  for (const Case& c : cases) {
    Map2D<float> map(static_cast<int>(c.values.size()), 1);
    for (std::size_t k = 0; k < c.values.size(); ++k) map(static_cast<long>(k), 0) = c.values[k];
    const OverviewRange r = PercentileRange(map);
    EXPECT_NEAR(r.Min, c.lo, 1e-6) << c.values.size();
    EXPECT_NEAR(r.Max, c.hi, 1e-6) << c.values.size();
  }
}

}  // namespace
}  // namespace pelora
