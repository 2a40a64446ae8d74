// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "core/Errors.h"
#include "core/Paths.h"
#include "support/TestHost.h"
#include "tiles/TileFixture.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;
using test::WriteFloats;
using test::WriteTile;

Workspace WorkspaceOf(int fpa) {
  Workspace ws;
  SetFPAsize(ws.Mosaic, fpa);
  return ws;
}

float Value(int b, int i, int j) {
  return static_cast<float>(b * 1000 + i * 16 + j);
}

TEST(TileFiles, LoadsWholeRecordsAndIgnoresAPartialOne) {
  TempDir dir;
  std::string spe = dir / "s_xy_0001_0001.spe";
  WriteTile(spe, 16, 2, Value);
  WriteBytes(spe + ".tmp", test::ReadBytes(spe) + std::string(100, 'x'));
  std::rename((spe + ".tmp").c_str(), spe.c_str());
  Workspace ws = WorkspaceOf(16);
  TestHost host;
  ASSERT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, spe));
  EXPECT_EQ(ws.Mosaic.nWaveNo, 2);
  EXPECT_EQ(ws.Tile.CubeSPE.Bands(), 2);
  EXPECT_EQ(ws.Tile.CubeSPE.At(1, 3, 5), Value(1, 3, 5));
  ASSERT_EQ(ws.Mosaic.WaveNo.size(), 2u);
  EXPECT_EQ(ws.Mosaic.WaveNo[1], 1002.0f);
  EXPECT_EQ(CountBandRecords(ws.Mosaic, spe), 2);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(TileFiles, WavenumberFileMustCoverTheBands) {
  TempDir dir;
  std::string spe = dir / "t.spe";
  WriteTile(spe, 16, 3, Value, false);
  Workspace ws = WorkspaceOf(16);
  TestHost host;
  WriteFloats(dir / "t.wno", {1, 2, 3, 4, 5});
  ASSERT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, spe));
  EXPECT_EQ(ws.Mosaic.WaveNo, (std::vector<float>{1, 2, 3}));

  WriteFloats(dir / "t.wno", {1, 2});
  try {
    LoadConvertedTile(ws.Mosaic, ws.Tile, host, spe);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "t.wno"), std::string::npos) << e.what();
  }
}

TEST(TileFiles, MissingWavenumbersKeepThePreviousOnes) {
  TempDir dir;
  Workspace ws = WorkspaceOf(16);
  TestHost host;
  WriteTile(dir / "a.spe", 16, 2, Value);
  ASSERT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "a.spe"));
  WriteTile(
      dir / "b.spe", 16, 2, [](int, int, int) { return 7.0f; }, false);
  host.Busy = true;
  EXPECT_FALSE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "b.spe"));
  EXPECT_EQ(host.Messages, std::vector<std::string>{"The .spe and .wno files do not match"});
  EXPECT_FALSE(host.Busy);
  EXPECT_EQ(ws.Tile.CubeSPE.At(0, 0, 0), 7.0f);
  EXPECT_EQ(ws.Mosaic.WaveNo[0], 1000.0f);
}

TEST(TileFiles, ShortOrMissingTilesAreErrorsNamingTheFile) {
  TempDir dir;
  Workspace ws = WorkspaceOf(16);
  TestHost host;
  WriteBytes(dir / "short.spe", std::string(100, '\0'));
  WriteFloats(dir / "short.wno", {1});
  try {
    LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "short.spe");
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + (dir / "short.spe") +
                                         "': 100 bytes is less than one band record of 1024 bytes");
  }
  EXPECT_THROW(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "none.spe"), IoError);
  std::vector<float> band;
  EXPECT_THROW(ReadTileBand(ws.Mosaic, dir / "none.spe", 0, band), IoError);
  Workspace noSize;
  WriteTile(dir / "ok.spe", 16, 1, Value);
  EXPECT_THROW(LoadConvertedTile(noSize.Mosaic, noSize.Tile, host, dir / "ok.spe"), RangeError);
}

TEST(TileFiles, BrokenCompanionsAndFoldersAreErrorsNamingTheFile) {
  TempDir dir;
  Workspace ws = WorkspaceOf(16);
  TestHost host;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(const std::string& spe)> spoil;
    std::string file, expect;  // the file named (within the folder) and the message's end
  } cases[] = {
      {"NaN wavenumber",
       [&](const std::string& spe) {
         WriteFloats(ChangeExtension(spe, "wno"), {1000, nan});
       },
       "t.wno", ": wavenumber 2: NAN is not a finite number"},
      {"infinite wavenumber",
       [&](const std::string& spe) {
         WriteFloats(ChangeExtension(spe, "wno"), {-inf, 1002});
       },
       "t.wno", ": wavenumber 1: -INF is not a finite number"},
      {"a folder as tile",
       [](const std::string& spe) {
         std::filesystem::remove(spe);
         std::filesystem::create_directories(spe);
       },
       "t.spe", ": is a directory, not a file"},
      {"a folder as wavenumbers",
       [](const std::string& spe) {
         std::filesystem::remove(ChangeExtension(spe, "wno"));
         std::filesystem::create_directories(ChangeExtension(spe, "wno"));
       },
       "t.wno", ": is a directory, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tile;
    const std::string spe = tile / "t.spe";
    WriteTile(spe, 16, 2, Value);
    c.spoil(spe);
    try {
      LoadConvertedTile(ws.Mosaic, ws.Tile, host, spe);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "'" + (tile / c.file) + "'" + c.expect);
    }
  }
  const std::string folder = dir / "d.spe";
  std::filesystem::create_directories(folder);
  std::vector<float> band;
  EXPECT_THROW(ReadTileBand(ws.Mosaic, folder, 0, band), IoError);
  EXPECT_THROW(CountBandRecords(ws.Mosaic, folder), IoError);
}

TEST(TileFiles, ReadsOneBandBySeeking) {
  TempDir dir;
  WriteTile(dir / "t.spe", 32, 5,
            [](int b, int i, int j) { return static_cast<float>(b * 10000 + i * 32 + j); });
  Workspace ws = WorkspaceOf(32);
  std::vector<float> band;
  EXPECT_EQ(ReadTileBand(ws.Mosaic, dir / "t.spe", 3, band), 5);
  ASSERT_EQ(band.size(), 1024u);
  EXPECT_EQ(band[0], 30000.0f);
  EXPECT_EQ(band[2 * 32 + 7], 30000.0f + 71);
  EXPECT_THROW(ReadTileBand(ws.Mosaic, dir / "t.spe", 5, band), RangeError);

  TestHost host;
  EXPECT_TRUE(CheckTileCompanions(ws.Mosaic, ws.Tile, host, dir / "t.spe", 5));
  EXPECT_THROW(CheckTileCompanions(ws.Mosaic, ws.Tile, host, dir / "t.spe", 6), IoError);
  std::remove((dir / "t.wno").c_str());
  EXPECT_FALSE(CheckTileCompanions(ws.Mosaic, ws.Tile, host, dir / "t.spe", 5));
  EXPECT_EQ(host.Messages.size(), 1u);
}

TEST(TileFiles, NoiseIsReadOnlyAtSize128WithNoiseAvailable) {
  TempDir dir;
  TestHost host;
  // FPA size 64: a .noi is never read, whatever NoiseAvailable says (here it is missing).
  Workspace ws64 = WorkspaceOf(64);
  ws64.Tile.NoiseAvailable = true;
  WriteTile(dir / "s.spe", 64, 1, Value);
  EXPECT_TRUE(LoadConvertedTile(ws64.Mosaic, ws64.Tile, host, dir / "s.spe"));

  Workspace ws = WorkspaceOf(128);
  WriteTile(dir / "b.spe", 128, 1, Value);
  EXPECT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "b.spe"));
  ws.Tile.NoiseAvailable = true;
  EXPECT_THROW(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "b.spe"), IoError);
  NoiseRecord noise;
  noise.planes.assign(6 * NoiseRecord::kPlane, 0.0f);
  noise.At(4, 127, 1) = 2.5f;
  WriteNoiseFile(dir / "b.noi", noise);
  EXPECT_EQ(test::ReadBytes(dir / "b.noi").size(), 393216u);
  ASSERT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "b.spe"));
  EXPECT_EQ(ws.Tile.NoiseData.At(4, 127, 1), 2.5f);
  EXPECT_EQ(ws.Tile.NoiseFileName, dir / "b.noi");
  WriteBytes(dir / "b.noi", std::string(1000, '\0'));
  EXPECT_THROW(ReadNoiseFile(dir / "b.noi", noise), IoError);
}

TEST(TileFiles, WritersRoundTripAndDerivativeFilesMustMatch) {
  TempDir dir;
  Workspace ws = WorkspaceOf(16);
  SpectralCube cube;
  cube.Resize(16, 4);
  for (int b = 0; b < 4; ++b) cube.At(b, 2, 3) = static_cast<float>(b) + 0.5f;
  WriteBandRecords(dir / "t.spe", cube, 4);
  WriteWaveNumbers(dir / "t.wno", {900, 902, 904, 906, 908}, 4);
  EXPECT_EQ(test::ReadBytes(dir / "t.spe").size(), 4u * 1024);
  EXPECT_EQ(test::ReadBytes(dir / "t.wno").size(), 16u);
  WriteBandRecords(dir / "t.sp1", cube, 4);
  WriteBandRecords(dir / "t.sp2", cube, 3);
  EXPECT_THROW(WriteBandRecords(dir / "x.sp1", cube, 5), RangeError);

  TestHost host;
  ASSERT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, dir / "t.spe"));
  EXPECT_EQ(ws.Tile.CubeSPE.At(3, 2, 3), 3.5f);
  ws.Tile.Sp1FileName = dir / "t.sp1";
  ws.Tile.Sp2FileName = dir / "t.sp2";
  ws.User.Settings.Include2ndDerivative = false;
  ReadSP1andSP2(ws.User.Settings, ws.Mosaic, ws.Tile);
  EXPECT_EQ(ws.Tile.CubeSP1.At(2, 2, 3), 2.5f);
  EXPECT_TRUE(ws.Tile.CubeSP2.Empty());
  ws.User.Settings.Include2ndDerivative = true;
  try {
    ReadSP1andSP2(ws.User.Settings, ws.Mosaic, ws.Tile);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("t.sp2"), std::string::npos) << e.what();
  }
  ws.Tile.Sp2FileName = dir / "missing.sp2";
  EXPECT_THROW(ReadSP1andSP2(ws.User.Settings, ws.Mosaic, ws.Tile), IoError);
}

}  // namespace
}  // namespace pelora
