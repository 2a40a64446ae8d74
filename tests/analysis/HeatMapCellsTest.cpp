// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/HeatMapCells.h"

#include <gtest/gtest.h>

#include "core/Workspace.h"
#include "support/TestView.h"

namespace pelora {
namespace {

// A mosaic of 2 x 2 tiles of 16 pixels at 5.5 micrometres; overview value x + 100 y.
Workspace Mosaic() {
  Workspace ws;
  ws.Mosaic.FPAsize = 16;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 32;
  ws.Mosaic.OverviewMap.Resize(32, 32);
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) ws.Mosaic.OverviewMap.At(x, y) = static_cast<float>(x + 100 * y);
  // The active limits are tile indices and include the last one, so 1 selects both tiles along
  // each axis.
  ws.Mosaic.ActiveMmax = ws.Mosaic.ActiveNmax = 1;
  return ws;
}

TEST(HeatMapCells, TheActiveTilesLimitTheCells) {
  Workspace ws = Mosaic();
  // Leaves only tile column 1 and tile row 0 active, which gives x from 16 to 31 and y from 0 to
  // 15.
  ws.Mosaic.ActiveMmin = 1;
  ws.Mosaic.ActiveNmax = 0;
  HeatMapGrid g = OverviewCells(ws.Mosaic);
  EXPECT_EQ(g.x0, 16);
  EXPECT_EQ(g.nx, 16);
  EXPECT_EQ(g.y0, 0);
  EXPECT_EQ(g.ny, 16);
  // At takes map coordinates, not positions relative to x0 and y0: 20 + 100 * 3 = 320.
  EXPECT_EQ(g.At(20, 3), 320.f);
  EXPECT_DOUBLE_EQ(g.cellSize, 5.5);
  EXPECT_EQ(WholeOverviewCells(ws.Mosaic).nx, 32);
}

TEST(HeatMapCells, ClickAndCrossHairOfTheExample) {
  Workspace ws = Mosaic();
  test::TestView view;
  // Positions are divided by the pixel size and cut down to whole pixels: 100 / 5.5 = 18.18 gives
  // 18, and 20 / 5.5 = 3.64 gives 3.
  MapPixel p = PixelAtPosition(ws.Mosaic, 100.0, 20.0);
  EXPECT_EQ(p.x, 18);
  EXPECT_EQ(p.y, 3);
  view.MapX = p.x;
  view.MapY = p.y;
  // Half a pixel, which moves the lines from the pixel's edge to its centre: 18 * 5.5 + 2.75 =
  // 101.75.
  view.MapOffset = 2.75f;
  CrossHairLines c = HeatMapCrossHair(ws.Mosaic, view.MapX, view.MapY, view.MapOffset);
  EXPECT_DOUBLE_EQ(c.vx1, 101.75);
  EXPECT_DOUBLE_EQ(c.vx2, 101.75);
  EXPECT_DOUBLE_EQ(c.hy1, 3 * 5.5 + 2.75);
  EXPECT_DOUBLE_EQ(c.vy2, 2 * 16 * 5.5 + 2.75);
  CrossHairLines m = MosaicCrossHair(ws.Mosaic, view.MapX, view.MapY, view.MapOffset);
  EXPECT_DOUBLE_EQ(m.hx2, 32 * 5.5 + 2.75);
}

TEST(HeatMapCells, TheFilterDrawsValuesNotAboveTheLimitAsZero) {
  Workspace ws = Mosaic();
  ws.Mosaic.OverviewMap.At(1, 1) = 0.02f;
  ws.Mosaic.OverviewMap.At(2, 1) = 0.0201f;
  // A value equal to the limit is dropped as well; only 0.0201, just above it, survives.
  HeatMapGrid g = FilteredOverviewCells(ws.Mosaic, 0.02f);
  EXPECT_EQ(g.At(1, 1), 0.f);
  EXPECT_FLOAT_EQ(g.At(2, 1), 0.0201f);
}

TEST(HeatMapCells, MaskingKeepsTheCircle) {
  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.Mosaic.OverviewMap.Resize(200, 200, 1.f);
  MaskOutsideCircle(ws.Mosaic, 550, 550, 275);  // pixel (100, 100), radius 50 pixels
  // Exactly 50 pixels from the centre still counts as inside, while 51 pixels, tested below, does
  // not.
  EXPECT_EQ(ws.Mosaic.OverviewMap.At(100, 150), 1.f);
  EXPECT_EQ(ws.Mosaic.OverviewMap.At(150, 100), 1.f);
  EXPECT_EQ(ws.Mosaic.OverviewMap.At(100, 151), 0.f);
  EXPECT_EQ(ws.Mosaic.OverviewMap.At(136, 136), 0.f);  // 50.9 pixels away
  EXPECT_EQ(ws.Mosaic.OverviewMap.At(135, 135), 1.f);  // 49.5
  EXPECT_EQ(ws.Mosaic.OverviewMap.At(0, 0), 0.f);
}

TEST(HeatMapCells, ScoreAndSignalToNoiseTexts) {
  Workspace ws = Mosaic();
  test::TestView view;
  ws.Analysis.ProbMap.Resize(32, 32);
  view.MapX = 3;
  view.MapY = 4;
  ws.Analysis.ProbMap.At(3, 4).meanProb = 0.123456f;
  // The text has four decimals and is rounded, not cut: 0.123456 becomes 0.1235.
  EXPECT_EQ(ProbScoreText(ws.User.Format, ws.Analysis, view.MapX, view.MapY), "0.1235");
  EXPECT_FALSE(SignalToNoiseText(ws.User.Format, ws.Tile));
  ws.Tile.NoiseAvailable = true;
  ws.Tile.NoiseData.planes.assign(6 * NoiseRecord::kPlane, 0.f);
  // Selects the pixel whose noise is looked up, so it must match the indices written to NoiseData
  // below.
  ws.Tile.TileI = 3;
  ws.Tile.TileJ = 4;
  EXPECT_FALSE(SignalToNoiseText(ws.User.Format, ws.Tile));  // no noise at the pixel
  // The ratio comes from planes 1 and 4 of the same pixel: 0.05 / 0.002 = 25. While both are zero
  // no text is returned.
  ws.Tile.NoiseData.At(1, 3, 4) = 0.002f;
  ws.Tile.NoiseData.At(4, 3, 4) = 0.05f;
  std::optional<std::string> t = SignalToNoiseText(ws.User.Format, ws.Tile);
  ASSERT_TRUE(t);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(t->rfind("dwNoice ", 0), 0u);
  EXPECT_NE(t->find("   Signal to Noise: 25.00"), std::string::npos);
}

}  // namespace
}  // namespace pelora
