// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileChooser.h"

#include <gtest/gtest.h>

#include "tiles/Mosaic.h"

namespace pelora {
namespace {

Workspace ThreeByTwo() {
  Workspace ws;
  ws.Mosaic.mTileMaxRel = 2;
  ws.Mosaic.nTileMaxRel = 1;
  ws.Mosaic.ActiveTiles.Resize(3, 2, 1);
  return ws;
}

TEST(TileChooser, PointsAreInMajorOrderOfTheFirstTileNumber) {
  Workspace ws = ThreeByTwo();
  EXPECT_EQ(TileCellOfPoint(ws.Mosaic, 5).m, 2);
  EXPECT_EQ(TileCellOfPoint(ws.Mosaic, 5).n, 1);
  EXPECT_EQ(TileCellOfPoint(ws.Mosaic, 2).m, 1);
  EXPECT_EQ(TileCellOfPoint(ws.Mosaic, 2).n, 0);
  // Three clicks bring a cell back to its first value.
  for (int expected : {2, 0, 1}) {
    CycleActiveTile(ws.Mosaic, 3);
    EXPECT_EQ(ws.Mosaic.ActiveTiles.At(1, 1), expected);
  }
  EXPECT_THROW(CycleActiveTile(ws.Mosaic, 6), RangeError);
}

TEST(TileChooser, OnlyCellOfValueOneMakeTheBox) {
  Workspace ws = ThreeByTwo();
  SetAllActiveTiles(ws.Mosaic, 0);
  ws.Mosaic.ActiveTiles.At(2, 1) = 1;
  ws.Mosaic.ActiveTiles.At(0, 0) = 2;
  ComputeActiveBox(ws.Mosaic);
  EXPECT_EQ(ws.Mosaic.ActiveMmin, 2);
  EXPECT_EQ(ws.Mosaic.ActiveMmax, 2);
  EXPECT_EQ(ws.Mosaic.ActiveNmin, 1);
  EXPECT_EQ(ws.Mosaic.ActiveNmax, 1);
  SelectActiveTileRange(ws.Mosaic, 0, 1, 0, 0);
  EXPECT_EQ(ws.Mosaic.ActiveTiles.At(0, 0), 1);  // inside: 1 whatever it was
  EXPECT_EQ(ws.Mosaic.ActiveTiles.At(1, 0), 1);
  EXPECT_EQ(ws.Mosaic.ActiveTiles.At(2, 1), 0);  // a 1 outside becomes 0
  ws.Mosaic.ActiveTiles.At(2, 0) = 2;
  SelectActiveTileRange(ws.Mosaic, 0, 0, 0, 0);
  EXPECT_EQ(ws.Mosaic.ActiveTiles.At(2, 0), 2);  // a 2 outside stays
  EXPECT_EQ(ws.Mosaic.ActiveTiles.At(1, 0), 0);
}

}  // namespace
}  // namespace pelora
