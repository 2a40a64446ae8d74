// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/Mosaic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "support/TestHost.h"
#include "support/TestView.h"
#include "tiles/TileFiles.h"
#include "tiles/TileFixture.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteMachineIni;
using test::WriteTile;

// Tile m's band b holds 0.001 * b + 0.1 * m at every pixel, so the overview shows
// which tile and which band a cell came from.
float TileValue(int m, int b) {
  return 0.001f * b + 0.1f * m;
}

struct Mosaic {
  TempDir dir;
  std::vector<std::string> files;
  Workspace ws;
  test::TestView view;
  TestHost host;

  Mosaic(const std::string& folder, const std::vector<std::pair<int, int>>& tiles, int bands,
         int fpa = 16, const std::string& maxN = "") {
    WriteMachineIni(dir / (folder + "MachineTypeData.ini"), fpa, maxN);
    for (auto [m, n] : tiles) {
      char name[64];
      std::snprintf(name, sizeof name, "s_xy_%04d_%04d.spe", m, n);
      std::string spe = dir / (folder + name);
      WriteTile(spe, fpa, bands, [m = m](int b, int, int) { return TileValue(m, b); });
      files.push_back(spe);
    }
    ws.Mosaic.MachineDataFile = FolderOf(files.front()) + "MachineTypeData.ini";
    ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
  }
};

// Machine data that does not fit the tiles is an error naming both files and the numbers,
// before any tile is read: a wrong FPA size would cut every record wrongly.
TEST(Mosaic, MachineDataThatDoesNotFitTheTilesIsAnError) {
  struct Case {
    std::string machineData;
    std::vector<std::string> says;
  } cases[] = {
      // 40 bands of FPA size 16 read at FPA size 32: 10 records, where the .wno holds 40.
      {"Machine=Demo sample\r\nFPAsize=32\r\n",
       {"40960 bytes are 10 band records of FPA size 32 (4096 bytes each), but ",
        "holds 40 wavenumbers: the FPAsize=32 of the machine data does not fit the tile; FPA "
        "size 16 would fit them"}},
      {"Machine=Demo sample\r\nFPAsize=16\r\nMosaicName=other\r\n",
       {"is not a tile of the mosaic 'other'"}},
      {"Machine=Demo sample\r\nFPAsize=16\r\nMosaicName=s\r\nBands=9\r\n",
       {"holds 40 bands where the machine data records 9"}},
      // An image of 16 x 13 pixels is one tile: the second is no tile of it.
      {"Machine=Demo sample\r\nFPAsize=16\r\nMeasuredImagePixels=16 x 13\r\n",
       {"tile 1, 0 lies outside the 16 x 13 measured pixels"}},
  };
  for (const Case& c : cases) {
    Mosaic mo("", {{0, 0}, {1, 0}}, 40);
    test::WriteBytes(mo.ws.Mosaic.MachineDataFile, c.machineData);
    try {
      LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host,
             mo.files);
      ADD_FAILURE() << c.machineData;
    } catch (const IoError& e) {
      const std::string what = e.what();
      for (const std::string& part : c.says) EXPECT_NE(what.find(part), std::string::npos) << what;
      EXPECT_EQ(what.rfind("'" + (mo.dir / "s_xy_000"), 0), 0u) << what;  // the tile first
      EXPECT_NE(what.find(mo.ws.Mosaic.MachineDataFile), std::string::npos) << what;
    }
  }
}

TEST(Mosaic, PlacesTilesOnASquareMap) {
  Mosaic mo("run_001/", {{2, 7}, {3, 7}}, 210);
  LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host, mo.files);
  auto& ws = mo.ws;
  test::TestView view;
  EXPECT_EQ(ws.Mosaic.mTileMin, 2);
  EXPECT_EQ(ws.Mosaic.mTileMax, 3);
  EXPECT_EQ(ws.Mosaic.nTileMin, 7);
  EXPECT_EQ(ws.Mosaic.TileSpan, 2);
  EXPECT_EQ(ws.Mosaic.MosaicMaxM, 32);
  EXPECT_EQ(ws.Mosaic.MosaicMaxN, 32);
  ASSERT_EQ(ws.Mosaic.FPAtiles.size(), 2u);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].iZero, 16);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].jZero, 0);
  ASSERT_EQ(ws.Mosaic.OverviewMap.SizeX(), 32);
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap.At(0, 0), TileValue(2, 200));
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap.At(31, 15), TileValue(3, 200));
  for (int x = 0; x < 32; ++x)
    for (int y = 16; y < 32; ++y) ASSERT_EQ(ws.Mosaic.OverviewMap.At(x, y), 0.0f);
  // The last tile stays in memory; its derivatives come when first asked for.
  EXPECT_EQ(ws.Mosaic.nFPAtile, 1u);
  EXPECT_EQ(ws.Tile.CubeSPE.Bands(), 210);
  EXPECT_TRUE(ws.Tile.CubeSP1.Empty());
  EXPECT_TRUE(ws.Tile.DerivativesPending);
  view.MapX = 20;
  view.MapY = 4;
  ASSERT_TRUE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX,
                          view.MapY));  // the tile in memory: nothing read again
  EXPECT_FALSE(ws.Tile.DerivativesPending);
  EXPECT_NEAR(ws.Tile.CubeSP1.At(100, 4, 4), 0.0005, 2e-5);
  EXPECT_DOUBLE_EQ(ws.Mosaic.WaveNoStep, 2.0);
  // Extents, active tiles, the long-operation convention.
  EXPECT_EQ(ws.Mosaic.mTileMaxRel, 1);
  EXPECT_EQ(ws.Mosaic.nTileMaxRel, 0);
  EXPECT_EQ(ws.Mosaic.MaxNtiles, 7);
  EXPECT_EQ(ws.Mosaic.ActiveTiles.SizeX(), 2);
  EXPECT_EQ(ws.Mosaic.ActiveTiles.SizeY(), 1);
  EXPECT_EQ(ws.Mosaic.ActiveMmax, 1);
  EXPECT_EQ(mo.host.States.back(), "Finished");
  ASSERT_EQ(mo.host.TimesUsed.size(), 1u);
  EXPECT_EQ(mo.host.TimesUsed[0].rfind("Time used for this process: ", 0), 0u);
  EXPECT_FALSE(mo.host.Busy);
  EXPECT_FALSE(ws.Tile.NoiseAvailable);
}

TEST(Mosaic, OlderNamingFlipsTheSecondAxis) {
  TempDir dir;
  WriteMachineIni(dir / "MachineTypeData.ini", 16, "5");
  std::vector<std::string> files;
  for (auto [m, n] : std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}) {
    char name[32];
    std::snprintf(name, sizeof name, "a_%04d_%04d.spe", m, n);
    files.push_back(dir / name);
    WriteTile(files.back(), 16, 3, [n = n](int, int, int) { return 0.1f * n; });
  }
  Workspace ws;
  ws.Mosaic.MachineDataFile = dir / "MachineTypeData.ini";
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
  TestHost host;
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, files);
  EXPECT_EQ(ws.Mosaic.FPAtiles[0].mTile, 1);
  EXPECT_EQ(ws.Mosaic.FPAtiles[0].nTile, 3);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].nTile, 2);
  // MaxNtiles 5 = 2 + 3: the flipped numbers cover the written range.
  EXPECT_EQ(ws.Mosaic.FPAtiles[0].jZero, 16);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].jZero, 0);
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap.At(0, 20), 0.2f);
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap.At(0, 3), 0.3f);
}

TEST(Mosaic, OverviewClipsToTheHeatMapBounds) {
  Workspace ws;
  ws.User.Settings.HeatMapBoundaryMinScore = 0;
  ws.User.Settings.HeatMapBoundaryMaxScore = 1;
  const std::pair<float, float> cases[] = {{1.7f, 1.0f},
                                           {-0.2f, 0.0f},
                                           {0.4f, 0.4f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f}};
  for (auto [in, out] : cases) EXPECT_EQ(ClipToHeatMapBounds(ws.User.Settings, in), out) << in;
}

TEST(Mosaic, ShortTilesGiveAnOverviewOfTheirLastBand) {
  Mosaic mo("", {{0, 0}, {1, 0}}, 150);
  LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host, mo.files);
  EXPECT_FLOAT_EQ(mo.ws.Mosaic.OverviewMap.At(3, 3), TileValue(0, 149));
  EXPECT_FLOAT_EQ(mo.ws.Mosaic.OverviewMap.At(20, 3), TileValue(1, 149));
}

TEST(Mosaic, ErrorsEndTheLoadNamingTheFile) {
  {
    Mosaic mo("", {{0, 0}, {1, 0}}, 5);
    mo.files.insert(mo.files.begin() + 1, mo.dir / "s_xy_0002_0120.spe");
    try {
      LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host,
             mo.files);
      ADD_FAILURE();
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("s_xy_0002_0120.spe"), std::string::npos) << e.what();
    }
    EXPECT_EQ(mo.ws.Mosaic.FPAtiles.size(), 1u);  // the tiles listed so far stay
    EXPECT_FALSE(mo.host.Busy);
  }
  {
    Mosaic mo("", {{0, 0}, {1, 0}}, 5);
    test::WriteBytes(mo.files[0],
                     std::string(10, '\0'));  // short first tile: only band 200 of it is read
    try {
      LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host,
             mo.files);
      ADD_FAILURE();
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(mo.files[0]), std::string::npos) << e.what();
    }
  }
  {
    Mosaic mo("", {{0, 0}, {1, 0}}, 5);
    std::remove(ChangeExtension(mo.files[0], "wno").c_str());
    LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host,
           mo.files);  // the message, then the load goes on
    EXPECT_EQ(mo.host.Messages, std::vector<std::string>{"The .spe and .wno files do not match"});
    EXPECT_FLOAT_EQ(mo.ws.Mosaic.OverviewMap.At(0, 0), TileValue(0, 4));
  }
  {
    // A tile that only feeds the overview gets the checks of a whole load all the same.
    Mosaic mo("", {{0, 0}, {1, 0}}, 5);
    test::WriteFloats(ChangeExtension(mo.files[0], "wno"), {1000, 1002});
    try {
      LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host,
             mo.files);
      ADD_FAILURE();
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(ChangeExtension(mo.files[0], "wno")), std::string::npos)
          << e.what();
    }
  }
  {
    Mosaic mo("", {{0, 0}, {1, 0}}, 5, 128);
    mo.ws.Tile.NoiseAvailable =
        true;  // left over from an earlier mosaic: its .noi files are read too
    try {
      LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host,
             mo.files);
      ADD_FAILURE();
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(ChangeExtension(mo.files[0], "noi")), std::string::npos)
          << e.what();
    }
  }
  {
    Mosaic mo("", {{0, 0}}, 5);
    test::WriteBytes(mo.ws.Mosaic.MachineDataFile, "FPAsize=16x\r\n");
    EXPECT_THROW(LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process,
                        mo.host, mo.files),
                 ConvertError);
  }
}

TEST(Mosaic, TheDialogChecksTheFilesAndTheMachineData) {
  Mosaic mo("", {{0, 0}}, 5);
  std::remove(mo.ws.Mosaic.MachineDataFile.c_str());
  auto files = mo.files;
  files.push_back(mo.dir / "gone_xy_0001_0000.spe");
  EXPECT_THAT(
      [&] {
        LoadConvertedMosaic(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process,
                            mo.host, files);
      },
      testing::ThrowsMessage<IoError>(
          testing::StrEq("You must add a file with the name \"MachineTypeData.ini\" "
                         "which contains the machine info")));
  // A missing tile is told before, and the load is stopped by the machine data.
  EXPECT_EQ(mo.host.Messages, (std::vector<std::string>{"The file " + files[1] + " is missing"}));
  EXPECT_TRUE(mo.ws.Mosaic.FPAtiles.empty());
}

TEST(Mosaic, FindTheTileLoadsTheTileThatHoldsThePixel) {
  Mosaic mo("", {{0, 0}, {1, 0}, {0, 1}}, 6);
  auto& ws = mo.ws;
  test::TestView view;
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, mo.host, mo.files);
  ASSERT_EQ(ws.Mosaic.nFPAtile, 2u);
  view.MapX = 20;
  view.MapY = 5;
  ASSERT_TRUE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX, view.MapY));
  EXPECT_EQ(ws.Mosaic.nFPAtile, 1u);
  EXPECT_EQ(ws.Tile.TileI, 4);
  EXPECT_EQ(ws.Tile.TileJ, 5);
  EXPECT_FLOAT_EQ(ws.Tile.CubeSPE.At(2, 4, 5), TileValue(1, 2));
  EXPECT_FALSE(ws.Tile.DerivFilesFound);
  EXPECT_NEAR(ws.Tile.CubeSP1.At(2, 4, 5), 0.0005, 2e-5);

  // (20, 20) lies in no tile: the tile in memory and its pixel stay, and its own pixels
  // still work.
  view.MapX = 20;
  view.MapY = 20;
  EXPECT_FALSE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX, view.MapY));
  EXPECT_TRUE(ws.Mosaic.TileNotFound);
  EXPECT_EQ(mo.host.Messages.back(), "The tile is not in the list of tile-files loaded");
  EXPECT_EQ(ws.Mosaic.nFPAtile, 1u);
  EXPECT_EQ(ws.Tile.TileI, 4);
  EXPECT_EQ(ws.Tile.TileJ, 5);
  const auto pixel = PixelInMemory(ws.Mosaic, ws.Tile);
  ASSERT_TRUE(pixel);
  EXPECT_EQ(pixel->X, 20);
  EXPECT_EQ(pixel->Y, 5);
  view.MapX = 17;
  view.MapY = 3;
  ASSERT_TRUE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX, view.MapY));
  EXPECT_FALSE(ws.Mosaic.TileNotFound);
  EXPECT_EQ(ws.Tile.TileI, 1);
  EXPECT_EQ(ws.Tile.TileJ, 3);
}

TEST(Mosaic, DerivativeFilesAreReadOnlyWhenAllNeededExist) {
  Mosaic mo("", {{0, 0}, {1, 0}}, 6);
  auto& ws = mo.ws;
  test::TestView view;
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, mo.host, mo.files);
  SpectralCube marked;
  marked.Resize(16, 6);
  std::fill(marked.Data(), marked.Data() + marked.Size(), 9.0f);
  WriteBandRecords(ChangeExtension(mo.files[0], "sp1"), marked, 6);
  view.MapX = view.MapY = 1;
  ws.User.Settings.Include2ndDerivative = true;
  ASSERT_TRUE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX, view.MapY));
  EXPECT_FALSE(ws.Tile.DerivFilesFound);  // .sp2 missing: both computed
  EXPECT_NEAR(ws.Tile.CubeSP1.At(0, 1, 1), 0.0005, 2e-5);
  ws.User.Settings.Include2ndDerivative = false;
  LoadTileDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
  EXPECT_TRUE(ws.Tile.DerivFilesFound);
  EXPECT_EQ(ws.Tile.CubeSP1.At(0, 1, 1), 9.0f);
}

TEST(Mosaic, ReloadAllTilesShowsAnotherBandAndKeepsTheTileInMemory) {
  Mosaic mo("", {{0, 0}, {1, 0}}, 6);
  auto& ws = mo.ws;
  test::TestView view;
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, mo.host, mo.files);
  view.MapX = view.MapY = 0;
  ASSERT_TRUE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX, view.MapY));
  ReloadAllTiles(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Process, mo.host, 2);
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap.At(0, 0), TileValue(0, 2));
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap.At(16, 0), TileValue(1, 2));
  EXPECT_EQ(ws.Mosaic.nFPAtile, 0u);
  EXPECT_FLOAT_EQ(ws.Tile.CubeSPE.At(5, 0, 0), TileValue(0, 5));
  EXPECT_THROW(ReloadAllTiles(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Process, mo.host, 6),
               RangeError);
}

TEST(Mosaic, AbortStopsTheOverviewOncePerTile) {
  Mosaic mo("", {{0, 0}, {1, 0}, {2, 0}}, 6);
  mo.host.OnProcessEvents = [&](int) {
    if (mo.host.States.back() == "Loading tiles from files" && mo.host.Progress == 1)
      mo.ws.Process.AbortProcess = true;
  };
  LoadCM(mo.ws.User, mo.ws.Mosaic, mo.ws.Tile, mo.ws.Analysis, mo.ws.Process, mo.host, mo.files);
  EXPECT_FLOAT_EQ(mo.ws.Mosaic.OverviewMap.At(0, 0), TileValue(0, 200 > 5 ? 5 : 200));
  EXPECT_EQ(mo.ws.Mosaic.OverviewMap.At(20, 0), 0.0f);
  EXPECT_EQ(mo.host.States.back(), "Finished");
}

TEST(Mosaic, AnOverviewOnlyLoadGivesTheSameMapAndLeavesNoTileInMemory) {
  Mosaic mo("", {{0, 0}, {1, 0}, {0, 1}}, 210);
  Workspace whole = mo.ws;
  LoadCM(whole.User, whole.Mosaic, whole.Tile, whole.Analysis, whole.Process, mo.host, mo.files);
  auto& ws = mo.ws;
  test::TestView view;
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, mo.host, mo.files,
         MosaicLoadNeeds::OverviewOnly);
  ASSERT_EQ(ws.Mosaic.OverviewMap.SizeX(), whole.Mosaic.OverviewMap.SizeX());
  ASSERT_EQ(ws.Mosaic.OverviewMap.SizeY(), whole.Mosaic.OverviewMap.SizeY());
  for (int x = 0; x < ws.Mosaic.OverviewMap.SizeX(); ++x)
    for (int y = 0; y < ws.Mosaic.OverviewMap.SizeY(); ++y)
      ASSERT_EQ(ws.Mosaic.OverviewMap.At(x, y), whole.Mosaic.OverviewMap.At(x, y)) << x << " " << y;
  EXPECT_EQ(ws.Mosaic.WaveNo, whole.Mosaic.WaveNo);
  EXPECT_EQ(ws.Mosaic.nWaveNo, 210);
  EXPECT_EQ(ws.Mosaic.OverviewBand, whole.Mosaic.OverviewBand);
  EXPECT_DOUBLE_EQ(ws.Mosaic.WaveNoStep, whole.Mosaic.WaveNoStep);
  EXPECT_EQ(ws.Mosaic.MosaicMaxM, whole.Mosaic.MosaicMaxM);
  EXPECT_TRUE(ws.Tile.CubeSPE.Empty());
  EXPECT_FALSE(ws.Tile.DerivativesPending);
  EXPECT_EQ(ws.Mosaic.nFPAtile, 3u);
  // A pixel of the last tile: FindTheTile reads it, as it would any other.
  view.MapX = 3;
  view.MapY = 20;
  ASSERT_TRUE(FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, mo.host, view.MapX, view.MapY));
  EXPECT_EQ(ws.Mosaic.nFPAtile, 2u);
  EXPECT_FLOAT_EQ(ws.Tile.CubeSPE.At(7, 3, 4), TileValue(0, 7));
  EXPECT_NEAR(ws.Tile.CubeSP1.At(7, 3, 4), 0.0005, 2e-5);

  // The last tile gets the checks of a whole load in either mode.
  for (MosaicLoadNeeds needs : {MosaicLoadNeeds::LastTile, MosaicLoadNeeds::OverviewOnly}) {
    Mosaic bad("", {{0, 0}, {1, 0}}, 5);
    test::WriteBytes(bad.files[1], std::string(10, '\0'));
    try {
      LoadCM(bad.ws.User, bad.ws.Mosaic, bad.ws.Tile, bad.ws.Analysis, bad.ws.Process, bad.host,
             bad.files, needs);
      ADD_FAILURE();
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.files[1]), std::string::npos) << e.what();
    }
  }
}

TEST(Mosaic, ActiveBoxFollowsTheCellsThatAreOne) {
  Workspace ws;
  ws.Mosaic.ActiveTiles.Resize(4, 3, 0);
  ComputeActiveBox(ws.Mosaic);
  EXPECT_EQ(ws.Mosaic.ActiveMmax, 0);
  ws.Mosaic.ActiveTiles.At(1, 2) = 1;
  ws.Mosaic.ActiveTiles.At(3, 1) = 1;
  ComputeActiveBox(ws.Mosaic);
  EXPECT_EQ(ws.Mosaic.ActiveMmin, 1);
  EXPECT_EQ(ws.Mosaic.ActiveMmax, 3);
  EXPECT_EQ(ws.Mosaic.ActiveNmin, 1);
  EXPECT_EQ(ws.Mosaic.ActiveNmax, 2);
}

}  // namespace
}  // namespace pelora
