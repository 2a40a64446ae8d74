// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecEditing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "core/Errors.h"
#include "support/TestHost.h"
#include "support/TestView.h"
#include "tiles/Derivatives.h"

namespace pelora {
namespace {

Workspace Library(int n) {
  Workspace ws;
  for (int i = 0; i < n; ++i) {
    RefSpecType r;
    r.Heading = "ref" + std::to_string(i);
    r.t = {0.7f, 0.5f, 0.25f * i};
    r.MP = i % 2 == 0;
    r.Density = 0.9f + i;
    ws.Library.RefSpec.push_back(r);
  }
  ws.Library.RefSpectraCount = n;
  ws.Library.RefSpecLoaded = n > 0;
  return ws;
}

TEST(RefSpecEditing, GridShowsTheParameters) {
  Workspace ws = Library(2);
  ws.User.Format.DecimalSeparator = ',';
  auto grid = BuildRefSpecParameterGrid(ws.User.Format, ws.Library);
  ASSERT_EQ(grid.Columns.size(), 3u);
  EXPECT_EQ(grid.Columns[0][1], "1st probability threshold");
  EXPECT_EQ(grid.Columns[0][4], "MP or natural material");
  EXPECT_EQ(grid.Columns[0][5], "Material density");
  EXPECT_EQ(grid.Columns[1],
            (RefSpecParameterColumn{"ref0", "0,70", "0,50", "0,00", "MP", "0,90"}));
  EXPECT_EQ(grid.Columns[2],
            (RefSpecParameterColumn{"ref1", "0,70", "0,50", "0,25", "Natural", "1,90"}));
  EXPECT_EQ(BuildRefSpecParameterGrid(FormatSettings{}, ReferenceLibrary{}).Columns.size(), 1u);
}

TEST(RefSpecEditing, ChangeAllThresholdsToTheFirstColumn) {
  Workspace one = Library(1);
  auto grid = BuildRefSpecParameterGrid(one.User.Format, one.Library);
  auto before = grid;
  CopyFirstThresholdsToAll(grid);
  EXPECT_EQ(grid.Columns, before.Columns);

  Workspace three = Library(3);
  grid = BuildRefSpecParameterGrid(three.User.Format, three.Library);
  grid.Columns[1][3] = "0.90";
  CopyFirstThresholdsToAll(grid);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(grid.Columns[i][3], "0.90");
    EXPECT_EQ(grid.Columns[i][0], "ref" + std::to_string(i - 1));  // headings stay
  }
}

TEST(RefSpecEditing, OkWritesBackHeadingsThresholdsAndCategory) {
  Workspace ws = Library(3);
  auto grid = BuildRefSpecParameterGrid(ws.User.Format, ws.Library);
  grid.Columns[1] = {std::string(80, 'n'), "0.9", "0.8", "0.7", "Mp", "1.38"};
  grid.Columns[2][4] = "natural";
  grid.Columns[3][4] = "plastic";
  ApplyRefSpecParameterGrid(ws.User.Format, ws.Library, grid);
  EXPECT_EQ(ws.Library.RefSpec[0].Heading, std::string(70, 'n'));
  EXPECT_EQ(ws.Library.RefSpec[0].t, (std::array<float, 3>{0.9f, 0.8f, 0.7f}));
  EXPECT_TRUE(ws.Library.RefSpec[0].MP);
  EXPECT_FALSE(ws.Library.RefSpec[1].MP);
  EXPECT_FALSE(ws.Library.RefSpec[2].MP);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[0].Density, 1.38f);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[1].Density, 1.9f);  // shown and read back unchanged

  // A bad threshold or density changes no reference, not even the columns before it.
  for (auto [row, text, named] :
       {std::tuple{2, "high", "'high'"}, {5, "heavy", "'heavy'"}, {5, "-1", "must be 0 or more"}}) {
    grid = BuildRefSpecParameterGrid(ws.User.Format, ws.Library);
    grid.Columns[1][1] = "0.1";
    grid.Columns[3][row] = text;
    try {
      ApplyRefSpecParameterGrid(ws.User.Format, ws.Library, grid);
      ADD_FAILURE() << "no error for " << text;
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
    EXPECT_FLOAT_EQ(ws.Library.RefSpec[0].t[0], 0.9f);
  }
}

// A changed name or threshold that a saved file could not hold is refused and changes
// nothing; what came with the file (a threshold above 1, a name with a key text) stays.
TEST(RefSpecEditing, OkRefusesChangesASavedFileCouldNotHold) {
  Workspace ws = Library(3);
  ws.Library.RefSpec[2].t[2] = 1.5f;
  ws.Library.RefSpec[1].Heading = "PE rgb-red";
  auto grid = BuildRefSpecParameterGrid(ws.User.Format, ws.Library);
  grid.Columns[1][0] = "renamed";
  ApplyRefSpecParameterGrid(ws.User.Format, ws.Library, grid);
  EXPECT_EQ(ws.Library.RefSpec[0].Heading, "renamed");
  EXPECT_EQ(ws.Library.RefSpec[1].Heading, "PE rgb-red");
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[2].t[2], 1.5f);
  for (auto [row, text] : {std::pair{0, "a\tb"},
                           {0, " "},
                           {0, "x rangelow"},
                           {1, "nan"},
                           {2, "inf"},
                           {3, "1.2"},
                           {1, "-0.5"}}) {
    grid = BuildRefSpecParameterGrid(ws.User.Format, ws.Library);
    grid.Columns[2][row] = text;
    EXPECT_THROW(ApplyRefSpecParameterGrid(ws.User.Format, ws.Library, grid), Error) << text;
    EXPECT_EQ(ws.Library.RefSpec[0].Heading, "renamed") << text;
    EXPECT_EQ(ws.Library.RefSpec[1].Heading, "PE rgb-red") << text;
    EXPECT_FLOAT_EQ(ws.Library.RefSpec[1].t[0], 0.7f) << text;
  }
}

// A loaded 16 x 16 tile of 12 bands at map place (32, 16); pixel values b + i + 100 j.
Workspace WithTile(int refs) {
  Workspace ws = Library(refs);
  SetFPAsize(ws.Mosaic, 16);
  ws.Tile.CubeSPE.Resize(16, 12);
  for (int b = 0; b < 12; ++b) {
    ws.Mosaic.WaveNo.push_back(1000.f + 4.f * b);
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j)
        ws.Tile.CubeSPE.At(b, i, j) = static_cast<float>(b * b + i + 100 * j);
  }
  ws.Mosaic.nWaveNo = 12;
  TileType t;
  t.iZero = 32;
  t.jZero = 16;
  ws.Mosaic.FPAtiles = {TileType(), t};
  ws.Mosaic.nFPAtile = 1;
  return ws;
}

TEST(RefSpecEditing, AddMapSpectrum) {
  Workspace ws = WithTile(5);
  EXPECT_EQ(AddMapSpecToRefSpecClick(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, 35, 18), 5u);
  EXPECT_EQ(ws.Library.RefSpectraCount, 6u);
  const auto& r = ws.Library.RefSpec[5];
  EXPECT_EQ(r.Heading, "Map spectrum");
  EXPECT_EQ(r.WaveNoCount, 12);
  EXPECT_EQ(r.WaveNoR, ws.Mosaic.WaveNo);
  EXPECT_EQ(ws.Tile.TileI, 3);
  EXPECT_EQ(ws.Tile.TileJ, 2);
  for (int b = 0; b < 12; ++b) EXPECT_FLOAT_EQ(r.wR[b][0], static_cast<float>(b * b + 3 + 200));
  // Derivative of b^2 against x = 1000 + 4b: b/2 at the centres.
  EXPECT_NEAR(r.wR[5][1], 2.5f, 1e-3);
  // The second derivative is the same rule applied to the first.
  std::vector<float> first, second(12);
  for (const auto& p : r.wR) first.push_back(p[1]);
  DerivativeOfSeries(r.WaveNoR.data(), first.data(), 12, 9, second.data());
  for (int b = 0; b < 12; ++b) EXPECT_FLOAT_EQ(r.wR[b][2], second[b]);
  ASSERT_EQ(ws.Library.RefSpecChecked.size(), 6u);
  EXPECT_TRUE(ws.Library.RefSpecChecked[5]);
  EXPECT_FALSE(ws.Library.RefSpecChecked[0]);
  EXPECT_EQ(r.GroupIndex, 0);
  EXPECT_FALSE(r.ra[0] || r.ra[1] || r.MP);
  EXPECT_EQ(r.c, (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_TRUE(ws.Library.RefSpecGroup.empty());
}

TEST(RefSpecEditing, AddMapSpectrumNeedsALibraryAndAPixelOfTheTile) {
  Workspace none = WithTile(0);
  test::TestView noneView;
  EXPECT_THAT(
      [&] {
        AddMapSpecToRefSpecClick(none.User.Settings, none.Mosaic, none.Tile, none.Library,
                                 noneView.MapX, noneView.MapY);
      },
      testing::ThrowsMessage<RefusedError>(testing::StrEq(
          "Please choose a reference spectrum file before conducting this operation")));
  EXPECT_TRUE(none.Library.RefSpec.empty());

  Workspace ws = WithTile(2);
  test::TestView view;
  view.MapX = 31;  // left of the tile in memory
  view.MapY = 16;
  EXPECT_THROW(AddMapSpecToRefSpecClick(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, view.MapX,
                                        view.MapY),
               RangeError);
  view.MapX = 48;
  EXPECT_THROW(AddMapSpecToRefSpecClick(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, view.MapX,
                                        view.MapY),
               RangeError);
  EXPECT_EQ(ws.Library.RefSpectraCount, 2u);
  EXPECT_EQ(ws.Library.RefSpec.size(), 2u);
}

}  // namespace
}  // namespace pelora
