// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/MachineData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Errors.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(MachineData, ReadsEveryKeyWithEitherDecimalSeparator) {
  TempDir dir;
  for (char sep : {'.', ','}) {
    for (const char* res : {"5,500", "5.500"}) {
      SCOPED_TRACE(std::string(1, sep) + " " + res);
      WriteBytes(
          dir / "m.ini",
          std::string("Machine=Agilent\r\nFPAsize=64\r\nFPAresolution=") + res +
              "\r\nSpectroscopyRawDataMode=t\r\nSpectroscopyConvDataMode=%t\r\nMaxNtiles=12\r\n");
      Workspace ws;
      ws.User.Format.DecimalSeparator = sep;
      LoadMachineData(ws.Mosaic, dir / "m.ini");
      EXPECT_EQ(ws.Mosaic.MachineType, "Agilent");
      EXPECT_EQ(ws.Mosaic.FPAsize, 64);
      EXPECT_TRUE((ws.Mosaic.FPAsize == 64));
      EXPECT_FALSE((ws.Mosaic.FPAsize == 128));
      EXPECT_FLOAT_EQ(ws.Mosaic.FPAresolution, 5.5f);
      EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "T");
      EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "%T");
      EXPECT_EQ(ws.Mosaic.MaxNtiles, 12);
    }
  }
}

TEST(MachineData, MissingKeysLeaveMembersAndOrderMatters) {
  TempDir dir;
  WriteBytes(dir / "m.ini",
             "Machine=Bruker\nFPAsize=32\nFPAresolution=2.7\nSpectroscopyRawDataMode=A\n");
  Workspace ws;
  ws.Mosaic.MaxNtiles = 7;
  ws.Mosaic.SpecFPAConvMode = "A";
  LoadMachineData(ws.Mosaic, dir / "m.ini");
  EXPECT_EQ(ws.Mosaic.MaxNtiles, 7);
  EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "A");
  EXPECT_EQ(ws.Mosaic.FPAsize, 32);

  // The resolution line first: "fpa" finds it, and 5.500 is no integer.
  WriteBytes(dir / "m.ini", "FPAresolution=5.500\r\nFPAsize=128\r\n");
  EXPECT_THROW(LoadMachineData(ws.Mosaic, dir / "m.ini"), ConvertError);
}

TEST(MachineData, BadValuesNameTheFile) {
  TempDir dir;
  const std::pair<std::string, bool> cases[] = {
      {"FPAsize=abc\r\n", false},
      {"FPAsize=128\r\nFPAresolution=five\r\n", false},
      {"FPAsize=128\r\nMaxNtiles=x1\r\n", false},
      {"FPAsize=300\r\n", true},
      {"FPAsize=0\r\n", true},
      {"FPAsize=128\r\nMaxNtiles=70000\r\n", true},
      {"FPAsize=128\r\nFPAresolution=nan\r\n", true},
      {"FPAsize=128\r\nFPAresolution=-5\r\n", true},
      {"FPAsize=128\r\nFPAresolution=inf\r\n", true},
      {"FPAsize=128\r\nFPAresolution=1e300\r\n", true},
  };
  for (const auto& [text, range] : cases) {
    SCOPED_TRACE(text);
    WriteBytes(dir / "m.ini", text);
    Workspace ws;
    try {
      LoadMachineData(ws.Mosaic, dir / "m.ini");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(dir / "m.ini"), std::string::npos) << e.what();
      EXPECT_EQ(dynamic_cast<const RangeError*>(&e) != nullptr, range) << e.what();
      EXPECT_EQ(dynamic_cast<const ConvertError*>(&e) != nullptr, !range) << e.what();
    }
  }
  Workspace ws;
  EXPECT_THROW(LoadMachineData(ws.Mosaic, dir / "missing.ini"), IoError);
  // The message names the line, the key and the value as well.
  WriteBytes(dir / "m.ini", "Machine=Agilent\r\nFPAsize=128\r\nFPAresolution=nan\r\n");
  try {
    LoadMachineData(ws.Mosaic, dir / "m.ini");
    FAIL();
  } catch (const RangeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "'" + (dir / "m.ini") + "': line 3 (FPAresolution): NAN is not a finite number");
  }
  // 0 is the resolution a conversion leaves when none was known: it loads as it stands.
  WriteBytes(dir / "m.ini", "FPAsize=128\r\nFPAresolution=0,000\r\n");
  LoadMachineData(ws.Mosaic, dir / "m.ini");
  EXPECT_EQ(ws.Mosaic.FPAresolution, 0.f);
  std::filesystem::create_directories(dir / "folder.ini");
  EXPECT_THROW(LoadMachineData(ws.Mosaic, dir / "folder.ini"), IoError);
}

TEST(MachineData, WritesTheLinesInOrderAndReadsThemBack) {
  TempDir dir;
  for (char sep : {'.', ','}) {
    Workspace ws;
    ws.User.Format.DecimalSeparator = sep;
    ws.Mosaic.MachineType = "Agilent";
    SetFPAsize(ws.Mosaic, 128);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.SpecFPArawMode = "T";
    ws.Mosaic.SpecFPAConvMode = "A";
    ws.Mosaic.MaxNtiles = 9;
    WriteMachineData(ws.User.Format, ws.Mosaic, dir / "m.ini");
    std::string expected =
        std::string("Machine=Agilent\r\nFPAsize=128\r\nFPAresolution=5") + sep +
        "500\r\nSpectroscopyRawDataMode=T\r\nSpectroscopyConvDataMode=A\r\nMaxNtiles=9\r\n"
        "MeasuredTilePixels=128 x 128\r\n";
    EXPECT_EQ(test::ReadBytes(dir / "m.ini"), expected);
    Workspace back;
    back.User.Format.DecimalSeparator = sep == '.' ? ',' : '.';
    LoadMachineData(back.Mosaic, dir / "m.ini");
    EXPECT_FLOAT_EQ(back.Mosaic.FPAresolution, 5.5f);
    EXPECT_EQ(back.Mosaic.MaxNtiles, 9);
    EXPECT_TRUE((back.Mosaic.FPAsize == 128));

    WriteMachineData(ws.User.Format, ws.Mosaic, dir / "b.ini", MachineDataLines::WithoutMaxNtiles);
    EXPECT_EQ(test::ReadBytes(dir / "b.ini").find("MaxNtiles"), std::string::npos);
    WriteMachineData(ws.User.Format, ws.Mosaic, dir / "f.ini", MachineDataLines::FirstFour);
    EXPECT_EQ(test::ReadBytes(dir / "f.ini").find("SpectroscopyConv"), std::string::npos);
    EXPECT_NE(test::ReadBytes(dir / "f.ini").find("SpectroscopyRawDataMode=T\r\n"),
              std::string::npos);
  }
}

// Tiles smaller than their FPA size: what was measured is written, read back, and only that
// part of each tile counts; a file without the lines leaves no limit from an earlier mosaic.
TEST(MachineData, MeasuredPixelsOfTilesAndOfAnImage) {
  TempDir dir;
  Workspace ws;
  SetFPAsize(ws.Mosaic, 16);
  ws.Mosaic.Measured = {4, 4, 0, 0};
  WriteMachineData(ws.User.Format, ws.Mosaic, dir / "tile.ini", MachineDataLines::FirstFour);
  EXPECT_NE(test::ReadBytes(dir / "tile.ini").find("\r\nMeasuredTilePixels=4 x 4\r\n"),
            std::string::npos);
  ws.Mosaic.Measured = {0, 0, 20, 3};
  WriteMachineData(ws.User.Format, ws.Mosaic, dir / "image.ini");
  EXPECT_NE(test::ReadBytes(dir / "image.ini").find("MaxNtiles=0\r\nMeasuredImagePixels=20 x 3"),
            std::string::npos);

  Workspace back;
  LoadMachineData(back.Mosaic, dir / "tile.ini");
  EXPECT_EQ(back.Mosaic.Measured.TileI, 4);
  EXPECT_EQ(back.Mosaic.Measured.TileJ, 4);
  LoadMachineData(back.Mosaic, dir / "image.ini");
  EXPECT_EQ(back.Mosaic.Measured.TileI, 0);
  struct Case {
    int m, n;
    TileExtent expect;
  } cases[] = {{0, 0, {16, 3}}, {1, 0, {4, 3}}, {2, 0, {0, 3}}, {0, 1, {16, 0}}};
  for (const Case& c : cases) {
    TileType t;
    t.mTile = static_cast<std::uint16_t>(c.m);
    t.nTile = static_cast<std::uint16_t>(c.n);
    const TileExtent e = MeasuredExtentOf(back.Mosaic, t);
    EXPECT_EQ(e.I, c.expect.I) << c.m << "," << c.n;
    EXPECT_EQ(e.J, c.expect.J) << c.m << "," << c.n;
  }
  WriteBytes(dir / "plain.ini", "Machine=Bruker\r\nFPAsize=16\r\n");
  LoadMachineData(back.Mosaic, dir / "plain.ini");
  EXPECT_EQ(MeasuredExtentOf(back.Mosaic, TileType{}).I, 16);
  EXPECT_EQ(MeasuredExtentOf(back.Mosaic, TileType{}).J, 16);
  // A file without the lines says nothing of what was measured, and a rewrite of it (the mode
  // conversion's) does not claim whole tiles for it; a converter's whole tiles are recorded.
  EXPECT_TRUE(back.Mosaic.Measured.Unknown);
  WriteMachineData(back.User.Format, back.Mosaic, dir / "again.ini", MachineDataLines::FirstFour);
  EXPECT_EQ(test::ReadBytes(dir / "again.ini").find("Measured"), std::string::npos);
  LoadMachineData(back.Mosaic, dir / "again.ini");
  EXPECT_TRUE(back.Mosaic.Measured.Unknown);
  LoadMachineData(back.Mosaic, dir / "tile.ini");
  EXPECT_FALSE(back.Mosaic.Measured.Unknown);
  ws.Mosaic.Measured = {};
  WriteMachineData(ws.User.Format, ws.Mosaic, dir / "whole.ini");
  EXPECT_NE(test::ReadBytes(dir / "whole.ini").find("\r\nMeasuredTilePixels=16 x 16\r\n"),
            std::string::npos);
  LoadMachineData(back.Mosaic, dir / "whole.ini");
  EXPECT_FALSE(back.Mosaic.Measured.Unknown);
  EXPECT_EQ(MeasuredExtentOf(back.Mosaic, TileType{}).I, 16);

  WriteBytes(dir / "bad.ini", "FPAsize=16\r\nMeasuredTilePixels=4 by 4\r\n");
  try {
    LoadMachineData(back.Mosaic, dir / "bad.ini");
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2 (MeasuredTilePixels)"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace pelora
