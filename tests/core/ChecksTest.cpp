// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::TempDir;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Checks, EachRefusesOutsideItsRangeNamingFileWhereAndValue) {
  using Check = std::function<double(double)>;
  const Check finite = [](double v) { return CheckFinite(v, "m.ini", "FPAresolution"); };
  const Check positive = [](double v) { return CheckPositive(v, "m.ini", "FPAresolution"); };
  const Check nonNegative = [](double v) { return CheckNonNegative(v, "m.ini", "FPAresolution"); };
  const Check nonZero = [](double v) { return CheckNonZero(v, "m.ini", "FPAresolution"); };
  const Check single = [](double v) { return FiniteFloat(v, "m.ini", "FPAresolution"); };
  struct Case {
    const char* name;
    const Check& check;
    double value;
    const char* shown;  // "" when the value passes
  } cases[] = {
      {"finite", finite, -5, ""},
      {"finite", finite, 0, ""},
      {"finite", finite, kNaN, "NAN"},
      {"finite", finite, -kInf, "-INF"},
      {"positive", positive, 5.5, ""},
      {"positive", positive, 0, "0"},
      {"positive", positive, -5, "-5"},
      {"positive", positive, kNaN, "NAN"},
      {"positive", positive, kInf, "INF"},
      {"non-negative", nonNegative, 0, ""},
      {"non-negative", nonNegative, -0.01, "-0.01"},
      {"non-negative", nonNegative, kNaN, "NAN"},
      {"non-zero", nonZero, -2, ""},
      {"non-zero", nonZero, 0, "0"},
      {"non-zero", nonZero, kNaN, "NAN"},
      {"single", single, 3e38, ""},
      {"single", single, 1e300, "1E+300"},
      {"single", single, -kInf, "-INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    if (!*c.shown) {
      // A sound value comes back as it was (as a Single from FiniteFloat).
      EXPECT_EQ(static_cast<float>(c.check(c.value)), static_cast<float>(c.value));
      continue;
    }
    try {
      c.check(c.value);
      ADD_FAILURE() << "accepted";
    } catch (const RangeError& e) {
      EXPECT_EQ(
          std::string(e.what()).rfind(std::string("'m.ini': FPAresolution: ") + c.shown + " ", 0),
          0u)
          << e.what();
    }
  }
  EXPECT_EQ(CheckWithin(7, 1, 7, "p.ini", "line 3"), 7);
  try {
    CheckWithin(-1, 0, 65534, "p.ini", "line 71 (nFPAtile)");
    FAIL();
  } catch (const RangeError& e) {
    EXPECT_STREQ(e.what(), "'p.ini': line 71 (nFPAtile): -1 is outside 0 to 65534");
  }
}

TEST(Checks, AFolderGivenForAFileIsRefusedByEveryWholeFileReader) {
  TempDir dir;
  const std::string folder = dir / "tile.spe";
  std::filesystem::create_directories(folder);
  char buffer[4];
  const std::pair<const char*, std::function<void()>> readers[] = {
      {"RefuseNonFile", [&] { RefuseNonFile(folder); }},
      {"ReadWholeFile", [&] { ReadWholeFile(folder); }},
      {"ReadTextLines", [&] { ReadTextLines(folder); }},
      {"ReadFileRange", [&] { ReadFileRange(folder, 0, buffer, 4); }},
      {"FileSize", [&] { FileSize(folder); }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    try {
      read();
      ADD_FAILURE() << "read a folder";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + folder + "': is a directory, not a file");
    }
  }
  // A missing path is the caller's to report; a regular file passes.
  EXPECT_NO_THROW(RefuseNonFile(dir / "missing.spe"));
  test::WriteBytes(dir / "a.txt", "x");
  EXPECT_NO_THROW(RefuseNonFile(dir / "a.txt"));
  EXPECT_THROW(ReadWholeFile(dir / "missing.spe"), IoError);
}

}  // namespace
}  // namespace pelora
