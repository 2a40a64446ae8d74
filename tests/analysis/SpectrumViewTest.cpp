// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpectrumView.h"

#include <gtest/gtest.h>

#include "core/Workspace.h"
#include "support/TestView.h"

#include <cmath>

namespace pelora {
namespace {

Workspace WithTile() {
  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.Mosaic.WaveNo = {1000, 1002, 1004};
  for (SpectralCube* c : {&ws.Tile.CubeSPE, &ws.Tile.CubeSP1, &ws.Tile.CubeSP2}) c->Resize(16, 3);
  for (int b = 0; b < 3; ++b) {
    ws.Tile.CubeSPE.At(b, 2, 5) = 1.f + b;
    ws.Tile.CubeSP1.At(b, 2, 5) = 10.f + b;
    ws.Tile.CubeSP2.At(b, 2, 5) = 20.f + b;
  }
  ws.Tile.TileI = 2;
  ws.Tile.TileJ = 5;
  return ws;
}

RefSpecType Ref(float lo, float hi) {
  RefSpecType r;
  r.WaveNoR = {lo, (lo + hi) / 2, hi};
  r.wR = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  r.wLow = lo;
  r.wHigh = hi;
  return r;
}

TEST(SpectrumView, TheLowerChartFollowsTheOrderAndTheSecondDerivativeSetting) {
  Workspace ws = WithTile();
  EXPECT_EQ(MapSpectrumPoints(ws.User.Settings, ws.Mosaic, ws.Tile, false).y,
            (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(MapSpectrumPoints(ws.User.Settings, ws.Mosaic, ws.Tile, true).y,
            (std::vector<double>{20, 21, 22}));
  ws.User.Settings.Include2ndDerivative = false;
  EXPECT_TRUE(MapSpectrumPoints(ws.User.Settings, ws.Mosaic, ws.Tile, true).Empty());
  ws.User.Settings.SpectraOrderToShow = 1;
  EXPECT_EQ(MapSpectrumPoints(ws.User.Settings, ws.Mosaic, ws.Tile, true).y,
            (std::vector<double>{10, 11, 12}));
}

TEST(SpectrumView, CheckedReferencesAreSeparatedByGaps) {
  Workspace ws;
  ws.Library.RefSpec = {Ref(800, 1800), Ref(900, 1900), Ref(1000, 2000)};
  SeriesPoints s = CheckedRefPoints(ws.User.Settings, ws.Library, {true, false, true}, false);
  ASSERT_EQ(s.x.size(), 8u);
  EXPECT_EQ(s.x[3], 1800);
  EXPECT_TRUE(std::isnan(s.y[3]));
  EXPECT_EQ(s.x[4], 1000);
  EXPECT_EQ(s.y[4], 1);
  EXPECT_EQ(*SeriesMax(s), 7);
  EXPECT_EQ(RefSpectrumPoints(ws.User.Settings, ws.Library, 1, true).y,
            (std::vector<double>{3, 6, 9}));  // order 2
}

TEST(SpectrumView, PickedWavenumberSnapsIntoTheReference) {
  Workspace ws;
  EXPECT_EQ(PickedWaveNo(ws.Library, ws.Analysis, 0, 0), 2000);
  ws.Library.RefSpec = {Ref(1000, 3000)};
  EXPECT_EQ(PickedWaveNo(ws.Library, ws.Analysis, 0, 0), 2000);
  EXPECT_EQ(PickedWaveNo(ws.Library, ws.Analysis, 1500, 0.2), 1500);
  EXPECT_EQ(PickedWaveNo(ws.Library, ws.Analysis, 3000, 0.2),
            2000);  // not strictly inside: the mean
  EXPECT_EQ(PickedWaveNo(ws.Library, ws.Analysis, 500, 0.2), 2000);
}

TEST(SpectrumView, LabelsAndGridCells) {
  Workspace ws = WithTile();
  test::TestView view;
  view.MapX = 18;
  view.MapY = 5;
  PixelLabelTexts t = PixelLabels(ws.User.Format, ws.Mosaic, ws.Tile, view.MapX, view.MapY, false);
  EXPECT_EQ(t.MapXY, "[x,y] coordinates, map: [99.0,27.5]");
  EXPECT_EQ(t.TileIJ, "[i,j] coordinates, tile: [2,5]");
  EXPECT_EQ(PixelLabels(ws.User.Format, ws.Mosaic, ws.Tile, view.MapX, view.MapY, true).TileXY,
            "Coordinates on tile: [11.0,27.5]");
  view.SelectedWaveNo = 1523.6;
  EXPECT_EQ(WaveNumberText(ws.User.Format, view.SelectedWaveNo), "Wavenumber: 1524");

  RefSpecType r = Ref(800, 1800);
  r.r = {{{1800, 1200}, {0, 0}}};
  r.ra = {true, false};
  auto cells = RangeCellsOf(r);
  EXPECT_EQ(cells[0][0], "1800");
  EXPECT_EQ(cells[0][1], "1200");
  EXPECT_EQ(cells[1][0], "");

  ws.Library.RefSpec = {r};
  ws.Analysis.ProbMap.Resize(32, 32);
  EXPECT_FALSE(CorrelationCells(ws.User.Format, ws.Library, ws.Analysis, view.SelRefSpec, view.MapX,
                                view.MapY,
                                1));  // not checked in the last analysis
  ws.Library.RefSpecChecked = {true};
  ws.Analysis.ProbMap.At(18, 5).rPearson[0] = {0.5f, 0.25f, 0.125f};
  ws.Analysis.ProbMap.At(18, 5).Slope[0] = {2, -1, 0.0005f};
  EXPECT_FALSE(CorrelationCells(ws.User.Format, ws.Library, ws.Analysis, view.SelRefSpec, view.MapX,
                                view.MapY,
                                1));  // a map left from the mosaic before
  ws.Analysis.ProbMapLoaded = true;
  auto c = CorrelationCells(ws.User.Format, ws.Library, ws.Analysis, view.SelRefSpec, view.MapX,
                            view.MapY, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)[0],
            (std::array<std::string, 6>{"0.500", "2.000", "0.250", "-1.000", "0.125", "0.001"}));
  EXPECT_EQ((*c)[1][0], "");
}

}  // namespace
}  // namespace pelora
