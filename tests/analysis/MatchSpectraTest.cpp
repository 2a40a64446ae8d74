// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MatchSpectra.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"

namespace pelora {
namespace {

using test::Grid;
using test::MosaicFixture;

// Map grid 700 ... 3900 in steps of 4 (801 points).
const std::vector<float> kMap = Grid(700.f, 4.f, 801);

struct CoverCase {
  const char* name;
  float refFirst, refLast;
  const char* mode;
  float wLow, wHigh;
  float rawOutside;
};

class MatchCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(MatchCoverTest, BaselineOutsideAndBoundsInside) {
  const CoverCase& c = GetParam();
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, kMap);
  fx.ws.Library.SpecRefConvMode = c.mode;
  const int n = static_cast<int>((c.refLast - c.refFirst) / 2) + 1;
  // Raw value 5 + k, first derivative 1, second derivative -1 everywhere.
  fx.AddReference("R", Grid(c.refFirst, 2.f, n), [](int k, int l) {
    return l == 0 ? 5.f + k : l == 1 ? 1.f : -1.f;
  });
  EXPECT_TRUE(MatchTilesAndRefSpectra(fx.ws.User.Format, fx.ws.Mosaic, fx.ws.Library).empty());
  const RefSpecType& ref = fx.ws.Library.RefSpec[0];
  ASSERT_EQ(ref.w.size(), kMap.size());
  EXPECT_FLOAT_EQ(ref.wLow, c.wLow);
  EXPECT_FLOAT_EQ(ref.wHigh, c.wHigh);
  for (std::size_t k = 0; k < kMap.size(); ++k) {
    const bool inside = kMap[k] >= c.refFirst - 0.01f && kMap[k] <= c.refLast;
    if (inside) {
      EXPECT_FLOAT_EQ(ref.w[k][0], 5.f + (kMap[k] - c.refFirst) / 2.f) << kMap[k];
      EXPECT_FLOAT_EQ(ref.w[k][1], 1.f);
      EXPECT_FLOAT_EQ(ref.w[k][2], -1.f);
    } else {
      EXPECT_EQ(ref.w[k][0], c.rawOutside) << kMap[k];
      EXPECT_EQ(ref.w[k][1], 0.f);
      EXPECT_EQ(ref.w[k][2], 0.f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchCoverTest,
                         ::testing::Values(CoverCase{"Wider", 600, 4000, "A", 700, 3900, 0},
                                           CoverCase{"NarrowA", 1000, 3000, "A", 1000, 3000, 0},
                                           CoverCase{"NarrowPercentT", 1000, 3000, "%T", 1000, 3000,
                                                     100},
                                           CoverCase{"NarrowT", 1000, 3000, "T", 1000, 3000, 1},
                                           CoverCase{"OffGrid", 1001, 2999, "A", 1004, 2996, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(MatchSpectra, LowEndToleranceExtrapolatesFromFirstTwoPoints) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, {999.995f, 1000.5f, 1001.5f, 1010.f});
  // Reference 1000, 1001, 1002 with raw values 10, 12, 14: slope 2 per wavenumber.
  fx.AddReference("R", {1000.f, 1001.f, 1002.f}, [](int k, int) { return 10.f + 2.f * k; });
  MatchTilesAndRefSpectra(fx.ws.User.Format, fx.ws.Mosaic, fx.ws.Library);
  const RefSpecType& ref = fx.ws.Library.RefSpec[0];
  EXPECT_NEAR(ref.w[0][0], 10.f - 2.f * 0.005f,
              1e-4);  // 0.005 below the first point: still covered
  EXPECT_FLOAT_EQ(ref.wLow, 999.995f);
  EXPECT_FLOAT_EQ(ref.w[1][0], 11.f);
  EXPECT_FLOAT_EQ(ref.w[2][0], 13.f);
  EXPECT_EQ(ref.w[3][0], 0.f);  // beyond the last point
  EXPECT_FLOAT_EQ(ref.wHigh, 1001.5f);
}

TEST(MatchSpectra, PointEqualToReferencePointTakesItsValue) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, {1000.f, 1001.f, 1002.f});
  fx.AddReference("R", {1000.f, 1001.f, 1002.f}, [](int k, int l) { return 3.f * k * k + l; });
  MatchTilesAndRefSpectra(fx.ws.User.Format, fx.ws.Mosaic, fx.ws.Library);
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) EXPECT_FLOAT_EQ(fx.ws.Library.RefSpec[0].w[k][l], 3.f * k * k + l);
}

TEST(MatchSpectra, UnmatchableReferencesAreReportedAndOthersStillMatched) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, kMap);
  fx.ws.Library.SpecRefConvMode = "%T";
  fx.AddReference("Single", {1500.f}, [](int, int) { return 1.f; });
  fx.AddReference("Above", {4000.f, 4100.f}, [](int, int) { return 1.f; });
  fx.AddReference("Below", {300.f, 600.f}, [](int, int) { return 1.f; });
  fx.AddReference("Good", {1000.f, 2000.f}, [](int, int) { return 1.f; });
  auto unmatched = MatchTilesAndRefSpectra(fx.ws.User.Format, fx.ws.Mosaic, fx.ws.Library);
  ASSERT_EQ(unmatched.size(), 3u);
  EXPECT_EQ(unmatched[0].Index, 0u);
  EXPECT_EQ(UnmatchedMessage(fx.ws.Library, unmatched[0]),
            "Reference spectrum 0 'Single' has a single point and is left out of the analysis");
  EXPECT_EQ(unmatched[1].Index, 1u);
  EXPECT_NE(unmatched[1].Reason.find("does not overlap the map wavenumbers 700 to 3900"),
            std::string::npos);
  EXPECT_EQ(unmatched[2].Index, 2u);
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(fx.ws.Library.RefSpec[r].w.size(), kMap.size());
    EXPECT_EQ(fx.ws.Library.RefSpec[r].w[400][0], 100.f);
  }
  EXPECT_FLOAT_EQ(fx.ws.Library.RefSpec[3].wLow, 1000.f);
  EXPECT_FLOAT_EQ(fx.ws.Library.RefSpec[3].wHigh, 2000.f);
}

TEST(MatchSpectra, EmptyLibraryOrGridChangesNothing) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, {});
  fx.AddReference("R", {1000.f, 2000.f}, [](int, int) { return 1.f; }).wLow = 123.f;
  EXPECT_TRUE(MatchTilesAndRefSpectra(fx.ws.User.Format, fx.ws.Mosaic, fx.ws.Library).empty());
  EXPECT_TRUE(fx.ws.Library.RefSpec[0].w.empty());
  EXPECT_EQ(fx.ws.Library.RefSpec[0].wLow, 123.f);
}

}  // namespace
}  // namespace pelora
