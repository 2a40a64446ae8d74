// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SpectroscopyMode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelora {
namespace {

struct ModeCase {
  const char* from;
  const char* to;
  float in;
  float out;
};

TEST(SpectroscopyMode, TableRows) {
  const ModeCase cases[] = {
      {"A", "T", 1.f, 0.1f},         {"A", "%T", 0.f, 100.f},       {"T", "A", 0.01f, 2.f},
      {"%T", "A", 100.f, 0.f},       {"%T", "T", 50.f, 0.5f},       {"T", "%T", 0.25f, 25.f},
      {"log(1/R)", "R", 2.f, 0.01f}, {"log(1/R)", "%R", 1.f, 10.f}, {"R", "log(1/R)", 0.1f, 1.f},
      {"%R", "log(1/R)", 10.f, 1.f}, {"%R", "R", 40.f, 0.4f},       {"R", "%R", 0.4f, 40.f},
      {"A", "A", 3.f, 3.f},          {"a", "T", 3.f, 3.f},  // modes are case-sensitive
      {"A", "R", 3.f, 3.f},                                 // not a row: unchanged
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ConvertValue(c.in, c.from, c.to), c.out, 1e-5) << c.from << "->" << c.to;
  }
  EXPECT_FALSE(ConversionKnown("A", "R"));
  EXPECT_TRUE(ConversionKnown("R", "R"));
}

TEST(SpectroscopyMode, GuardedLogarithmOfNonPositiveValues) {
  EXPECT_FLOAT_EQ(ConvertValueGuarded(0.f, "T", "A"), 7.f);
  EXPECT_FLOAT_EQ(ConvertValueGuarded(-3.f, "T", "A"), 7.f);
  EXPECT_TRUE(std::isinf(ConvertValue(0.f, "T", "A")));
  EXPECT_FLOAT_EQ(ConvertValueGuarded(0.1f, "T", "A"), 1.f);
}

}  // namespace
}  // namespace pelora
