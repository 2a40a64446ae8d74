// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace pelora {
namespace {

struct FormatCase {
  double value;
  int decimals;
  const char* point;
  const char* comma;
};

TEST(NumberFormat, FixedHonoursTheSeparator) {
  const FormatCase cases[] = {
      {5.5, 3, "5.500", "5,500"},         {-1.25, 3, "-1.250", "-1,250"},
      {1234.5678, 1, "1234.6", "1234,6"}, {2.0, 0, "2", "2"},
      {0.376, 2, "0.38", "0,38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, '.'), c.point) << c.value;
    EXPECT_EQ(FormatFixed(c.value, c.decimals, ','), c.comma) << c.value;
  }
}

TEST(NumberFormat, GeneralIsShortestUpToFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"}, {1e-7, "1E-7"}, {12345.678, "12345.678"}, {100, "100"}, {-2.5, "-2.5"},
  };
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(FormatGeneral(v, '.'), text) << v;
    std::string comma = text;
    for (char& ch : comma)
      if (ch == '.') ch = ',';
    EXPECT_EQ(FormatGeneral(v, ','), comma) << v;
  }
  // Single-precision values must survive the text form unchanged.
  const float f = 0.3f;
  EXPECT_EQ(static_cast<float>(ParseFloat(FormatGeneral(f, ','), "x")), f);
}

TEST(NumberFormat, ScientificFormIsTwentyThreeCharacters) {
  EXPECT_EQ(FormatScientific23(1000.0), " 1.00000000000000E+0003");
  EXPECT_EQ(FormatScientific23(-0.00125), "-1.25000000000000E-0003");
  EXPECT_EQ(FormatScientific23(0.0).size(), 23u);
}

TEST(NumberFormat, ParsersTakeCommaOrPointAndNameTheField) {
  EXPECT_DOUBLE_EQ(ParseFloat(" 2,5 ", "x"), 2.5);
  EXPECT_DOUBLE_EQ(ParseFloat("2.5", "x"), 2.5);
  EXPECT_DOUBLE_EQ(ParseFloatStrict("2,5", ',', "x"), 2.5);
  EXPECT_THROW(ParseFloatStrict("2.5", ',', "x"), ConvertError);
  try {
    ParseFloat("abc", "'lib.txt' line 3");
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("lib.txt"), std::string::npos);
  }
  EXPECT_FALSE(TryParseFloat("").has_value());
  EXPECT_FALSE(TryParseFloat("1.2.3").has_value());
  EXPECT_EQ(ParseLeadingFloat("12abc").value(), 12.0);
  EXPECT_EQ(ParseInt("255", 0, 255, "FPA"), 255);
  EXPECT_THROW(ParseInt("256", 0, 255, "FPA"), RangeError);
  EXPECT_THROW(ParseInt("1.5", 0, 255, "FPA"), ConvertError);
}

}  // namespace
}  // namespace pelora
