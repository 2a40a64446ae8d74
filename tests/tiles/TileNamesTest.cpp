// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileNames.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace pelora {
namespace {

struct NameCase {
  std::string path;
  int maxNtiles;
  int m, n, nUnflipped;
  bool xy;
};

TEST(TileNames, ParsesBothNamings) {
  const NameCase cases[] = {
      {"/data/s_xy_0002_0007.spe", 0, 2, 7, 7, true},
      {"s_xy_0003_0007.sp1", 0, 3, 7, 7, true},
      {"/d/x_xy_0100_0000.spe", 0, 100, 0, 0, true},
      // Older naming: the second axis is flipped against MaxNtiles.
      {"/data/a_0001_0002.spe", 5, 1, 3, 2, false},
      // Folders above the name never supply tile numbers.
      {"/data/run_001/s_xy_0004_0005.spe", 0, 4, 5, 5, true},
      {"/data/run_0017/a_0001_0002.spe", 5, 1, 3, 2, false},
      {"/x_xy_0009_0009/s_xy_0004_0005.spe", 0, 4, 5, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto t = ParseTileNumbers(c.path, c.maxNtiles);
    EXPECT_EQ(t.m, c.m);
    EXPECT_EQ(t.n, c.n);
    EXPECT_EQ(t.nUnflipped, c.nUnflipped);
    EXPECT_EQ(t.xyNaming, c.xy);
  }
}

TEST(TileNames, UnparsableNamesNameTheFile) {
  const std::pair<std::string, int> cases[] = {
      {"/d/s_xy_0002_0120.spe", 0},  // second number 120: no "_00" after the first
      {"/d/s_xy_ab12_0003.spe", 0}, {"/d/s_xy_2_3.spe", 0}, {"/d/plain.spe", 0},
      {"/run_0001/plain.spe", 0},  // the folder's "_00" does not count
      {"/d/a_0001.spe", 5},
  };
  for (const auto& [path, maxN] : cases) {
    SCOPED_TRACE(path);
    try {
      ParseTileNumbers(path, maxN);
      ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // A flipped number below zero cannot be placed.
  EXPECT_THROW(ParseTileNumbers("/d/a_0001_0007.spe", 5), RangeError);
}

TEST(TileNames, FileNamesArePaddedToFourDigits) {
  EXPECT_EQ(TileFileName("/d/s", 3, 12, "spe"), "/d/s_xy_0003_0012.spe");
  EXPECT_EQ(TileFileName("s", 12345, 0, "wno"), "s_xy_12345_0000.wno");
  auto t = ParseTileNumbers(TileFileName("/d/s", 3, 12, "spe"), 0);
  EXPECT_EQ(t.m, 3);
  EXPECT_EQ(t.n, 12);
}

}  // namespace
}  // namespace pelora
