// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisRanges.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"

namespace pelora {
namespace {

using test::Grid;
using test::MosaicFixture;

std::vector<float> Points(const MosaicState& mosaic, const PointSet& set) {
  std::vector<float> w;
  for (const BandInterval& part : set.Parts)
    for (int q = part.Begin; q < part.End; ++q) w.push_back(mosaic.WaveNo[q]);
  return w;
}

TEST(RangePointSet, Co2WindowExcludesFromLowerBoundUpToButNotIncludingUpper) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, Grid(2200.f, 10.f, 31));  // 2200 ... 2500
  PointSet set = RangePointSet(fx.ws.User.Settings, fx.ws.Mosaic, 2230.f, 2470.f);
  EXPECT_EQ(Points(fx.ws.Mosaic, set), (std::vector<float>{2230, 2240, 2450, 2460, 2470}));
  fx.ws.User.Settings.ExcludeCO2 = false;
  EXPECT_EQ(RangePointSet(fx.ws.User.Settings, fx.ws.Mosaic, 2230.f, 2470.f).Count(), 25);
}

TEST(RangePointSet, BoundsBetweenPointsAndOutsideTheGrid) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, Grid(1000.f, 10.f, 11));  // 1000 ... 1100, no CO2 band
  struct Case {
    float lo, hi;
    std::vector<float> expected;
  } cases[] = {
      {1015.f, 1045.f, {1020, 1030, 1040, 1050}},  // the point at or just above hi is included
      {1020.f, 1040.f, {1020, 1030, 1040}},
      {1090.f, 5000.f, {1090, 1100}},  // a high bound above the grid is clamped to its last point
      {500.f, 1000.f, {1000}},
      {1060.f, 1040.f, {}},  // high below low: no points
      {1200.f, 1300.f, {}},  // above the grid
  };
  for (const Case& c : cases)
    EXPECT_EQ(Points(fx.ws.Mosaic, RangePointSet(fx.ws.User.Settings, fx.ws.Mosaic, c.lo, c.hi)),
              c.expected)
        << c.lo << " " << c.hi;
}

TEST(MeanProb, CountsOnlyRangesOnAndEveryOrder) {
  ProbabilityType p;
  p.rPearson = {{{0.2f, 0.4f, 0.6f}, {0.9f, 0.9f, 0.9f}}};
  const std::array<std::array<float, 3>, 2> weights{{{0, 1, 1}, {1, 1, 1}}};
  EXPECT_FLOAT_EQ(MeanProb(p, {true, false}, weights), 0.5f);
  EXPECT_FLOAT_EQ(MeanProb(p, {true, true}, weights), (0.4f + 0.6f + 2.7f) / 5);
  EXPECT_EQ(MeanProb(p, {false, false}, weights), 0.f);
  EXPECT_EQ(MeanProb(p, {true, false}, {}), 0.f);
}

}  // namespace
}  // namespace pelora
