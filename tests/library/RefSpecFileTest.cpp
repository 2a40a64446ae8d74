// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/Errors.h"

namespace pelora {
namespace {

using ::testing::HasSubstr;

RefSpecReadOptions Modes(const std::string& raw, const std::string& conv) {
  RefSpecReadOptions o;
  o.RawMode = raw;
  o.ConvMode = conv;
  o.ColourSeed = 7;
  return o;
}

RefSpecLibrary Read(const std::string& text, const RefSpecReadOptions& o = Modes("A", "A")) {
  return ReadRefSpecText(text, "lib.txt", o);
}

// Three references, every key; the numbers written with the decimal separator `sep`.
std::string FullFile(char sep) {
  auto n = [sep](std::string s) {
    for (char& c : s)
      if (c == '.') c = sep;
    return s;
  };
  return "SpectroscopyMode=A\t\t\t\r\n"
         "ThicknessFractionOfMinorAxis=" +
         n("0.45") +
         "\t\t\t\r\n"
         "MaterialGroup\tPE\tpe\t\r\n"
         "1.RangeHigh\t3100\t" +
         n("3000.5") +
         "\t1800\r\n"
         "1.RangeLow\t2700\t2600\t0\r\n"
         "2.RangeHigh\t1800\t\t1500\r\n"
         "2.RangeLow\t650\t\t1000\r\n"
         "1.ProbThreshold\t" +
         n("0.7") + "\t" + n("0.6") +
         "\t\r\n"
         "2.ProbThreshold\t" +
         n("0.5") + "\t" + n("0.4") +
         "\t\r\n"
         "3.ProbThreshold\t" +
         n("0.3") + "\t" + n("0.2") +
         "\t\r\n"
         "ParticleCategory\tMP\tnatural\tMp\r\n"
         "MaterialDensity\t" +
         n("0.92") + "\t\t" + n("1.38") +
         "\r\n"
         "RGB-red\t230\t0\t255\r\n"
         "RGB-green\t60\t1\t2\r\n"
         "RGB-blue\t60\t3\t4\r\n"
         "Wavenumber\tLDPE\tHDPE\tWood\r\n"
         "1000\t" +
         n("0.1") + "\t" + n("0.2") + "\t" + n("0.3") +
         "\r\n"
         "1001\t" +
         n("0.11") + "\t" + n("0.21") + "\t" + n("-0.3") +
         "\r\n"
         "1002\t" +
         n("0.12") + "\t" + n("0.22") + "\t" + n("0.33") + "\r\n";
}

TEST(RefSpecFile, ReadsEveryKeyWithEitherDecimalSeparator) {
  for (char sep : {'.', ','}) {
    SCOPED_TRACE(std::string("separator ") + sep);
    auto lib = Read(FullFile(sep));
    ASSERT_EQ(lib.RefSpec.size(), 3u);
    const auto& a = lib.RefSpec[0];
    const auto& b = lib.RefSpec[1];
    const auto& w = lib.RefSpec[2];
    EXPECT_EQ(a.Heading, "LDPE");
    EXPECT_EQ(w.Heading, "Wood");
    EXPECT_EQ(a.WaveNoCount, 3);
    EXPECT_EQ(a.WaveNoR, (std::vector<float>{1000, 1001, 1002}));
    EXPECT_FLOAT_EQ(a.wR[1][0], 0.11f);
    EXPECT_FLOAT_EQ(w.wR[1][0], 0.f);  // a negative absorbance is stored as 0
    EXPECT_FLOAT_EQ(a.wLow, 1000);
    EXPECT_FLOAT_EQ(a.wHigh, 1002);
    EXPECT_FLOAT_EQ(lib.ThicknessFractionOfMinorAxis, 0.45f);
    // PE and pe fall into one group named pe; the third reference has none.
    EXPECT_EQ(a.Group, "pe");
    EXPECT_EQ(b.Group, "pe");
    EXPECT_EQ(w.Group, "");
    ASSERT_EQ(lib.RefSpecGroup.size(), 1u);
    EXPECT_EQ(lib.RefSpecGroup[0].Group, "pe");
    EXPECT_EQ(lib.RefSpecGroup[0].RefIndex, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(lib.RefSpecGroup[0].c, (std::array<std::uint8_t, 3>{230, 60, 60}));
    EXPECT_TRUE(lib.RefSpecGroup[0].ShowIt);
    EXPECT_EQ(w.GroupIndex, 0);
    // Ranges: a bound of 0 or an empty cell makes the range inactive.
    EXPECT_FLOAT_EQ(b.r[0][0], 3000.5f);
    EXPECT_TRUE(a.ra[0]);
    EXPECT_TRUE(a.ra[1]);
    EXPECT_TRUE(b.ra[0]);
    EXPECT_FALSE(b.ra[1]);
    EXPECT_FALSE(w.ra[0]);  // 1800 and 0
    EXPECT_TRUE(w.ra[1]);
    EXPECT_EQ(a.t, (std::array<float, 3>{0.7f, 0.5f, 0.3f}));
    EXPECT_EQ(w.t, (std::array<float, 3>{0, 0, 0}));
    EXPECT_TRUE(a.MP);
    EXPECT_FALSE(b.MP);
    EXPECT_TRUE(w.MP);  // "Mp": the line is read in lower case
    EXPECT_FLOAT_EQ(a.Density, 0.92f);
    EXPECT_FLOAT_EQ(b.Density, 1.0f);  // an empty density cell
    EXPECT_FLOAT_EQ(w.Density, 1.38f);
    EXPECT_EQ(w.c, (std::array<std::uint8_t, 3>{255, 2, 4}));
    EXPECT_EQ(lib.RefSpecColumnNames,
              (std::vector<std::string>{"Wavenumber", "LDPE", "HDPE", "Wood"}));
  }
}

TEST(RefSpecFile, ModeLine) {
  struct Case {
    const char* text;
    const char* mode;
  };
  const Case cases[] = {
      {"SpectroscopyMode=A\t\t\nWavenumber\tx\n1\t1\n", "A"},
      {"spectroscopymode=%t\t\nWavenumber\tx\n1\t1\n", "%T"},
      {"x\t\nSpectroscopyMode=T\t\nSpectroscopyMode=A\t\nWavenumber\tx\n1\t1\n",
       "T"},                            // the first one
      {"SpectroscopyMode=%T\n", "%T"},  // no tab: the line is read whole
      {"Wavenumber\tx\n1\t1\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = std::vector<std::string>();
    std::string t = c.text;
    std::size_t s = 0, e;
    while ((e = t.find('\n', s)) != std::string::npos) {
      lines.push_back(t.substr(s, e - s));
      s = e + 1;
    }
    EXPECT_EQ(ReadRefSpecRawMode(lines), c.mode);
  }
}

TEST(RefSpecFile, AbsentLinesGiveTheirDefaults) {
  auto lib = Read("Wavenumber\tA\tB\n1\t1\t2\n2\t1\t2\n");
  EXPECT_FLOAT_EQ(lib.ThicknessFractionOfMinorAxis, 0.6f);
  EXPECT_TRUE(lib.RefSpecGroup.empty());
  for (const auto& r : lib.RefSpec) {
    EXPECT_EQ(r.GroupIndex, 0);
    EXPECT_EQ(r.Group, "");
    EXPECT_FLOAT_EQ(r.Density, 0.f);
    EXPECT_EQ(r.c, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_FALSE(r.MP);
    EXPECT_FALSE(r.ra[0]);
    EXPECT_FALSE(r.ra[1]);
  }
}

TEST(RefSpecFile, EmptyColourCellsDrawAComponentBelow255) {
  std::string text =
      "RGB-red\t\t\t\t\t\t\t\t\nRGB-green\t\t\t\t\t\t\t\t\nRGB-blue\t\t\t\t\t\t\t\t\n"
      "Wavenumber\ta\tb\tc\td\te\tf\tg\th\n1\t1\t1\t1\t1\t1\t1\t1\t1\n";
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    auto o = Modes("A", "A");
    o.ColourSeed = seed;
    for (const auto& r : Read(text, o).RefSpec)
      for (auto c : r.c) EXPECT_LE(c, 254);
  }
}

TEST(RefSpecFile, KeyOccurrences) {
  // Groups and thickness take their first line, every other key its last.
  auto lib = Read(
      "MaterialGroup\tfirst\nMaterial Group\tsecond\n"
      "ThicknessFractionOfMinorAxis=0.3\t\nThicknessFractionOfMinorAxis=0.9\t\n"
      "1.RangeHigh\t100\n1.RangeHigh\t200\nParticle Category\tmp\nparticlecategory\tno\n"
      "Wavenumber\tA\n1\t1\n");
  EXPECT_EQ(lib.RefSpec[0].Group, "first");
  EXPECT_FLOAT_EQ(lib.ThicknessFractionOfMinorAxis, 0.3f);
  EXPECT_FLOAT_EQ(lib.RefSpec[0].r[0][0], 200.f);
  EXPECT_FALSE(lib.RefSpec[0].MP);
}

TEST(RefSpecFile, ValueConversion) {
  struct Case {
    const char* raw;
    const char* conv;
    double v;
    float expected;
  };
  const Case cases[] = {
      {"A", "A", -0.1, 0.f},
      {"A", "A", 0.25, 0.25f},
      {"A", "T", 1, 0.1f},
      {"A", "%T", 0, 100.f},
      {"A", "%T", 1, 10.f},
      {"%T", "A", 10, 1.f},
      {"%T", "A", 100, 0.f},
      {"%T", "A", 150, 0.f},
      {"T", "A", 0.1, 1.f},
      {"T", "A", 2, 0.f},
      {"T", "T", -0.2, 0.f},
      {"T", "T", 0.5, 0.5f},
      {"T", "%T", 0.5, 0.5f},
      {"%T", "T", 50, 50.f},
      {"", "A", -1, 0.f},
      // A transmission of 0 (or below) is total absorption, as in the tile conversions.
      {"T", "A", 0, 7.f},
      {"T", "A", -0.2, 7.f},
      {"%T", "A", 0, 9.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.raw) + " -> " + c.conv + " of " + std::to_string(c.v));
    EXPECT_NEAR(ConvertRefSpecValue(c.v, c.raw, c.conv), c.expected, 1e-6);
  }
  // The reader applies it to every data cell.
  auto lib = Read("Wavenumber\tA\n1\t10\n2\t100\n", Modes("%T", "A"));
  EXPECT_FLOAT_EQ(lib.RefSpec[0].wR[0][0], 1.f);
  EXPECT_FLOAT_EQ(lib.RefSpec[0].wR[1][0], 0.f);
}

TEST(RefSpecFile, DerivativesOfReferences) {
  // y = 2x + 1 on 12 points: first derivative 2 everywhere, second 0.
  std::string text = "Wavenumber\tline\tnine\tshort\n";
  for (int k = 0; k < 12; ++k) {
    text += std::to_string(1000 + 2 * k) + "\t" + std::to_string(2 * (1000 + 2 * k) + 1);
    // nine: a parabola on the first nine points only; short: four points.
    text += "\t" + (k < 9 ? std::to_string(k * k) : std::string());
    text += "\t" + (k < 4 ? std::string("1") : std::string());
    text += "\n";
  }
  auto lib = Read(text);
  const auto& line = lib.RefSpec[0];
  for (std::size_t k = 0; k < line.wR.size(); ++k) {
    EXPECT_NEAR(line.wR[k][1], 2.f, 1e-3) << k;
    EXPECT_NEAR(line.wR[k][2], 0.f, 1e-3) << k;
  }
  // With W = 9 a reference of nine points has exactly one centre: all nine share its slope.
  const auto& nine = lib.RefSpec[1];
  ASSERT_EQ(nine.WaveNoCount, 9);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(nine.wR[k][1], nine.wR[4][1]);
  EXPECT_NEAR(nine.wR[4][1], 4.f, 1e-4);  // d(k^2)/dx = k at k = 4 with x = 1000 + 2k
  for (const auto& p : lib.RefSpec[2].wR) {
    EXPECT_EQ(p[1], 0.f);
    EXPECT_EQ(p[2], 0.f);
  }
  auto o = Modes("A", "A");
  o.Include2ndDerivative = false;
  auto first = Read(
      "Wavenumber\tq\n" +
          [] {
            std::string s;
            for (int k = 0; k < 20; ++k)
              s += std::to_string(k) + "\t" + std::to_string(k * k) + "\n";
            return s;
          }(),
      o);
  for (const auto& p : first.RefSpec[0].wR) EXPECT_EQ(p[2], 0.f);
  EXPECT_NE(first.RefSpec[0].wR[10][1], 0.f);
}

TEST(RefSpecFile, TolerantReadings) {
  auto plain = Read(
      "1.RangeHigh\t1800\t1700\n1."
      "RangeLow\t900\t800\nWavenumber\tA\tB\n1\t1\t5\n2\t2\t6\n3\t3\t7\n");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"blank lines inside and after the table",
       "1.RangeHigh\t1800\t1700\n1."
       "RangeLow\t900\t800\nWavenumber\tA\tB\n1\t1\t5\n\n2\t2\t6\n\t\t\n3\t3\t7\n\n\n"},
      {"trailing empty cells",
       "1.RangeHigh\t1800\t1700\t\t\n1."
       "RangeLow\t900\t800\t\nWavenumber\tA\tB\t\n1\t1\t5\t\n2\t2\t6\t\t\n3\t3\t7\n"},
      {"rows from high to low wavenumbers",
       "1.RangeHigh\t1800\t1700\n1."
       "RangeLow\t900\t800\nWavenumber\tA\tB\n3\t3\t7\n2\t2\t6\n1\t1\t5\n"},
      {"CR LF and a byte-order mark",
       "\xEF\xBB\xBF"
       "1.RangeHigh\t1800\t1700\r\n1."
       "RangeLow\t900\t800\r\nWavenumber\tA\tB\r\n1\t1\t5\r\n2\t2\t6\r\n3\t3\t7\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lib = Read(c.text);
    ASSERT_EQ(lib.RefSpec.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
      EXPECT_EQ(lib.RefSpec[r].WaveNoR, plain.RefSpec[r].WaveNoR);
      ASSERT_EQ(lib.RefSpec[r].wR.size(), 3u);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(lib.RefSpec[r].wR[k][0], plain.RefSpec[r].wR[k][0]);
      EXPECT_EQ(lib.RefSpec[r].r, plain.RefSpec[r].r);
    }
  }
  // A key line with fewer cells than the header: the missing cells are empty cells.
  auto shortKey = Read("MaterialDensity\t2\n1.RangeHigh\t1800\nWavenumber\tA\tB\n1\t1\t1\n");
  EXPECT_FLOAT_EQ(shortKey.RefSpec[0].Density, 2.f);
  EXPECT_FLOAT_EQ(shortKey.RefSpec[1].Density, 1.f);
  EXPECT_FLOAT_EQ(shortKey.RefSpec[1].r[0][0], 0.f);
  // A reference measured over a shorter range: its empty cells leave no points.
  auto partial = Read("Wavenumber\tA\tB\n1\t1\t\n2\t2\t\n3\t3\t30\n4\t4\t40\n5\t5\t\n");
  EXPECT_EQ(partial.RefSpec[1].WaveNoR, (std::vector<float>{3, 4}));
  EXPECT_FLOAT_EQ(partial.RefSpec[1].wLow, 3.f);
  EXPECT_FLOAT_EQ(partial.RefSpec[1].wHigh, 4.f);
  EXPECT_FLOAT_EQ(partial.RefSpec[1].wR[1][0], 40.f);
}

TEST(RefSpecFile, HeadingsAreCutTo70Characters) {
  std::string longName(80, 'x');
  auto lib =
      Read("MaterialGroup\t" + std::string(75, 'g') + "\nWavenumber\t" + longName + "\n1\t1\n");
  EXPECT_EQ(lib.RefSpec[0].Heading, std::string(70, 'x'));
  EXPECT_EQ(lib.RefSpec[0].Group, std::string(70, 'g'));
  EXPECT_EQ(CutChars("\xC3\xA4\xC3\xB6\xC3\xBC", 2), "\xC3\xA4\xC3\xB6");  // characters, not bytes
}

TEST(RefSpecFile, BadFilesNameFileAndLine) {
  enum Kind { Io, Convert, Range };
  struct Case {
    const char* what;
    std::string text;
    Kind kind;
    const char* message;
  };
  const std::string head = "Wavenumber\tA\tB\n";
  const Case cases[] = {
      {"no header", "1.RangeHigh\t1\t2\n1\t2\t3\n", Io, "no header line"},
      {"no reference", "Wavenumber\t\t\n1\t\t\n", Io, "names no reference"},
      {"header without a wavenumber cell", "my wavenumber\tA\n1\t1\n", Io, "\"Wavenumber\""},
      {"range not a number", "1.RangeHigh\t1800\tabc\n" + head + "1\t1\t1\n", Convert,
       "line 1: 1.rangehigh of 'B': 'abc'"},
      {"threshold not a number", "x\n2.ProbThreshold\t0.5\t0..5\n" + head + "1\t1\t1\n", Convert,
       "line 2:"},
      {"density not a number", "MaterialDensity\t1\theavy\n" + head + "1\t1\t1\n", Convert,
       "density of 'B'"},
      {"colour not whole", "RGB-green\t12.5\t1\n" + head + "1\t1\t1\n", Convert, "whole number"},
      {"colour above 255", "RGB-blue\t256\t1\n" + head + "1\t1\t1\n", Range,
       "256 is outside 0 to 255"},
      {"thickness without tab", "ThicknessFractionOfMinorAxis=0.5\n" + head + "1\t1\t1\n", Convert,
       "must hold a tab"},
      {"thickness not a number", "ThicknessFractionOfMinorAxis=thin\t\n" + head + "1\t1\t1\n",
       Convert, "'thin'"},
      {"data cell not a number", head + "1\t1\t1\n2\t1\t1e\n", Convert,
       "line 3: value of 'B': '1e'"},
      {"wavenumber not a number", head + "1\t1\t1\n2x\t1\t1\n", Convert, "line 3: wavenumber"},
      {"nan in a cell", head + "1\t1\tnan\n", Convert, "line 2"},
      {"row with more cells than the header", head + "1\t1\t1\n2\t1\t1\t9\n", Io,
       "line 3: cell 4 ('9')"},
      {"key line with more cells", "1.RangeLow\t1\t2\t3\n" + head + "1\t1\t1\n", Io,
       "line 1: cell 4"},
      {"value without a wavenumber", head + "1\t1\t1\n\t1\t1\n", Io,
       "line 3: the value of 'A' has no wavenumber"},
      {"reference without values", head + "1\t1\t\n2\t1\t\n", Io, "'B' has no values"},
      {"wavenumbers back and forth", head + "1\t1\t1\n3\t1\t1\n2\t1\t1\n", Io, "line 4"},
      {"repeated wavenumber", head + "1\t1\t1\n1\t1\t1\n", Io, "do not run in one direction"},
      {"file cut in the middle of the last row", head + "1\t1\t1\n2\t1", Io,
       "line 3: holds 2 cells where the header line names 3 columns"},
      {"row cut short inside the table", head + "1\t1\t1\n2\n3\t1\t1\n", Io,
       "line 3: holds 1 cells where the header line names 3 columns"},
      {"infinite wavenumber", head + "inf\t1\t1\n", Convert, "line 2: wavenumber: 'inf'"},
      {"NaN range bound", "2.RangeLow\tnan\t1\n" + head + "1\t1\t1\n", Convert,
       "line 1: 2.rangelow of 'A': 'nan'"},
      {"NaN density", "MaterialDensity\t1\tnan\n" + head + "1\t1\t1\n", Convert,
       "density of 'B': 'nan'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Read(c.text);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      std::string m = e.what();
      EXPECT_THAT(m, HasSubstr("'lib.txt'"));
      EXPECT_THAT(m, HasSubstr(c.message));
      switch (c.kind) {
        case Io:
          EXPECT_NE(dynamic_cast<const IoError*>(&e), nullptr) << m;
          break;
        case Convert:
          EXPECT_NE(dynamic_cast<const ConvertError*>(&e), nullptr) << m;
          break;
        case Range:
          EXPECT_NE(dynamic_cast<const RangeError*>(&e), nullptr) << m;
          break;
      }
    }
  }
}

TEST(RefSpecFile, KeysAreSearchedAboveTheHeaderOnly) {
  // A reference name holding a key text is a name, not a key line.
  auto lib = Read("Wavenumber\tparticle category 1.rangehigh\n1\t1\n");
  EXPECT_EQ(lib.RefSpec[0].Heading, "particle category 1.rangehigh");
  EXPECT_FLOAT_EQ(lib.RefSpec[0].r[0][0], 0.f);
}

}  // namespace
}  // namespace pelora
