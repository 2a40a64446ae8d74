// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/SpectrumExport.h"

#include <gtest/gtest.h>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFixture.h"

namespace pelora {
namespace {

using test::TempDir;

Workspace PixelWorkspace(bool second, char decimal) {
  Workspace ws;
  SetFPAsize(ws.Mosaic, 16);
  ws.User.Format.DecimalSeparator = decimal;
  ws.User.Settings.Include2ndDerivative = second;
  ws.Mosaic.nWaveNo = 2;
  ws.Mosaic.WaveNo = {1000, 1002.5f};
  for (auto* c : {&ws.Tile.CubeSPE, &ws.Tile.CubeSP1, &ws.Tile.CubeSP2}) c->Resize(16, 2);
  ws.Tile.TileI = 3;
  ws.Tile.TileJ = 4;
  ws.Tile.CubeSPE.At(1, 3, 4) = 0.25f;
  ws.Tile.CubeSP1.At(1, 3, 4) = -0.125f;
  ws.Tile.CubeSP2.At(0, 3, 4) = 2;
  return ws;
}

TEST(SpectrumExport, SingleSpectrumInEitherSeparatorWithPointsInNumbers) {
  const Workspace point = PixelWorkspace(true, '.');
  EXPECT_EQ(SingleSpectrumCsv(point.User, point.Mosaic, point.Tile),
            "WaveNumber,Raw spectrum,1st derivative,2nd derivative\r\n"
            " 1.00000000000000E+0003, 0.00000000000000E+0000, 0.00000000000000E+0000, "
            "2.00000000000000E+0000\r\n"
            " 1.00250000000000E+0003, 2.50000000000000E-0001,-1.25000000000000E-0001, "
            "0.00000000000000E+0000\r\n");
  const Workspace comma = PixelWorkspace(false, ',');
  EXPECT_EQ(SingleSpectrumCsv(comma.User, comma.Mosaic, comma.Tile),
            "WaveNumber;Raw spectrum;1st derivative\r\n"
            " 1.00000000000000E+0003; 0.00000000000000E+0000; 0.00000000000000E+0000\r\n"
            " 1.00250000000000E+0003; 2.50000000000000E-0001;-1.25000000000000E-0001\r\n");
  Workspace ws = PixelWorkspace(true, '.');
  ws.Tile.TileI = 16;
  EXPECT_THROW(SingleSpectrumCsv(ws.User, ws.Mosaic, ws.Tile), RangeError);
}

TEST(SpectrumExport, SaveDialogSuggestsTheTileAndPixelAndAddsTheExtension) {
  TempDir dir;
  Workspace ws = PixelWorkspace(true, '.');
  TestHost host;
  ExportSpectrumToCSVClick(ws.User, ws.Mosaic, ws.Tile, host);  // no mosaic loaded: nothing happens
  EXPECT_TRUE(host.Dialogs.empty());
  TileType t;
  t.FPAfileName = "/d/s_xy_0001_0002.spe";
  ws.Mosaic.FPAtiles = {t};
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 16;
  host.SaveAnswers.push_back(dir / "out");
  ExportSpectrumToCSVClick(ws.User, ws.Mosaic, ws.Tile, host);
  ASSERT_EQ(host.Dialogs.size(), 1u);
  EXPECT_EQ(host.Dialogs[0].FileName, "s_xy_0001_0002[3,4].csv");
  EXPECT_EQ(host.Dialogs[0].Filter, "Export spectrum to text file (*.csv)|*.csv");
  EXPECT_EQ(test::ReadBytes(dir / "out.csv"), SingleSpectrumCsv(ws.User, ws.Mosaic, ws.Tile));
}

TEST(SpectrumExport, TileFileListsPixelsFromTheLastAndKeepsTheMosaic) {
  TempDir dir;
  for (char decimal : {'.', ','}) {
    SCOPED_TRACE(decimal);
    test::WriteMachineIni(dir / "tile/MachineTypeData.ini", 128);
    std::string spe = dir / "tile/t_xy_0000_0000.spe";
    test::WriteTile(spe, 128, 3, [](int b, int i, int j) {
      return b == 1 && i == 127 && j == 127 ? 0.5f : 1.0f * b;
    });
    // A loaded mosaic of another FPA size that must survive the export.
    Workspace ws;
    ws.User.Format.DecimalSeparator = decimal;
    SetFPAsize(ws.Mosaic, 16);
    ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
    TileType other;
    other.FPAfileName = "/m/a_xy_0003_0004.spe";
    other.mTile = 3;
    ws.Mosaic.FPAtiles = {other};
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 16;
    ws.Mosaic.OverviewMap.Resize(16, 16, 0.75f);
    ws.Tile.CubeSPE.Resize(16, 5);
    ws.Mosaic.nWaveNo = 5;
    TestHost host;
    std::string csv = ExportTileToCsv(ws.User, ws.Mosaic, ws.Tile, ws.Process, host, spe);
    EXPECT_EQ(csv, dir / "tile/t_xy_0000_0000.csv");
    auto lines = SplitLines(test::ReadBytes(csv));
    ASSERT_EQ(lines.size(), 1u + 128 * 128);
    const std::string s(1, decimal == ',' ? ';' : ',');
    EXPECT_EQ(lines[0], "Wavenumber:" + s + "1000" + s + "1002" + s + "1004");
    EXPECT_EQ(lines[1], "[127x127]" + s + "0" + s + "0" + std::string(1, decimal) + "5" + s + "2");
    EXPECT_EQ(lines[2], "[126x127]" + s + "0" + s + "1" + s + "2");
    EXPECT_EQ(lines.back(), "[0x0]" + s + "0" + s + "1" + s + "2");
    EXPECT_EQ(ws.Mosaic.FPAsize, 16);
    ASSERT_EQ(ws.Mosaic.FPAtiles.size(), 1u);
    EXPECT_EQ(ws.Mosaic.FPAtiles[0].FPAfileName, other.FPAfileName);
    EXPECT_EQ(ws.Mosaic.MosaicMaxM, 16);
    EXPECT_EQ(ws.Mosaic.OverviewMap.At(15, 15), 0.75f);
    EXPECT_EQ(ws.Tile.CubeSPE.Edge(), 16);
    EXPECT_EQ(ws.Mosaic.nWaveNo, 5);
    EXPECT_FALSE(host.Busy);
  }
}

TEST(SpectrumExport, TileExportNeedsMachineDataAndTakesEveryFpaSize) {
  TempDir dir;
  std::string spe = dir / "t_xy_0000_0000.spe";
  test::WriteTile(spe, 16, 3, [](int b, int i, int j) { return b + i + 100.f * j; });
  Workspace ws;
  TestHost host;
  EXPECT_THROW(ExportTileToCsv(ws.User, ws.Mosaic, ws.Tile, ws.Process, host, spe), IoError);
  EXPECT_FALSE(FileExists(ChangeExtension(spe, "csv")));
  test::WriteMachineIni(dir / "MachineTypeData.ini", 16);
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
  host.OpenAnswers.push_back({spe});
  ChooseAndExportTileToCsv(ws.User, ws.Mosaic, ws.Tile, ws.Process, host);
  EXPECT_FALSE(host.Dialogs.back().MultiSelect);
  auto lines = SplitLines(test::ReadBytes(ChangeExtension(spe, "csv")));
  ASSERT_EQ(lines.size(), 1u + 16 * 16);
  EXPECT_EQ(lines[0], "Wavenumber:,1000,1002,1004");
  EXPECT_EQ(lines[1], "[15x15],1515,1516,1517");
  EXPECT_EQ(lines.back(), "[0x0],0,1,2");

  // An image of 16 x 13 pixels cut into tiles of 16: the first tile's padding is left
  // out, and a tile wholly outside the image has nothing to export.
  test::WriteBytes(dir / "MachineTypeData.ini", test::ReadBytes(dir / "MachineTypeData.ini") +
                                                    "MeasuredImagePixels=16 x 13\r\n");
  ExportTileToCsv(ws.User, ws.Mosaic, ws.Tile, ws.Process, host, spe);
  lines = SplitLines(test::ReadBytes(ChangeExtension(spe, "csv")));
  ASSERT_EQ(lines.size(), 1u + 16 * 13);
  EXPECT_EQ(lines[1], "[15x12],1215,1216,1217");
  const std::string outside = dir / "t_xy_0001_0000.spe";
  test::WriteTile(outside, 16, 3, [](int, int, int) { return 1.f; });
  try {
    ExportTileToCsv(ws.User, ws.Mosaic, ws.Tile, ws.Process, host, outside);
    ADD_FAILURE() << "exported";
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("t_xy_0001_0000.spe' cannot be exported"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(FileExists(ChangeExtension(outside, "csv")));
}

}  // namespace
}  // namespace pelora
