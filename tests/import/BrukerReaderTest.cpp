// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/BrukerReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "import/SingleSpectrumReaders.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using test::ErrorOf;

struct DxAxis {
  std::string first = "1000", last = "1006", delta = "2";
  int points = 4;
};

// A Bruker tile file: value(pixel, q) is ordinate q of pixel block `pixel`
// (second index outermost), written with blanks or without one before a minus.
std::string DxTile(int edge, const DxAxis& axis, const std::function<int(int, int)>& value,
                   const std::string& yFactor = "1", bool blankBeforeMinus = true,
                   const std::string& units = "ABSORBANCE") {
  std::string s = "##TITLE=tile\n##$MAP_POINTS_IN_X=" + std::to_string(edge) +
                  "\n##$MAP_DELTA_X=5,5\n##$MAP_DELTA_Y=6.5\n##FIRSTX=" + axis.first +
                  "\n##LASTX=" + axis.last + "\n##DELTAX=" + axis.delta +
                  "\n##NPOINTS=" + std::to_string(axis.points) + "\n##YUNITS=" + units + "\n";
  for (int p = 0; p < edge * edge; ++p) {
    s += "##YFACTOR=" + yFactor + "\n##XYDATA=(X++(Y..Y))\n" + axis.first;
    for (int q = 0; q < axis.points; ++q) {
      int v = value(p, q);
      s += (v < 0 && !blankBeforeMinus) ? "" : " ";
      s += std::to_string(v);
      if (q % 3 == 2 && q + 1 < axis.points) s += "\n" + axis.first;
    }
    s += "\n##END=\n";
  }
  return s;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

int Ordinate(int p, int q) {
  return (p * 10 + q) * ((p + q) % 2 ? -1 : 1);
}

struct Converted {
  TempDir dir;
  Workspace ws;
  TestHost host;
  Converted() { ws.User.DefaultsFileName = dir / "UserDefault.usd"; }
};

TEST(BrukerReader, TileNumbersComeFromTheFileNameOnly) {
  struct Case {
    const char* path;
    int m, n;
  } ok[] = {{"sample_3_12.dx", 3, 12},
            {"/data/run_001/sample_3_12.dx", 3, 12},
            {"a_b_0_7.DX", 0, 7},
            {"x_0010_0002.dx", 10, 2}};
  for (const auto& c : ok) {
    auto t = ParseDxTileNumbers(c.path);
    EXPECT_EQ(t.m, c.m) << c.path;
    EXPECT_EQ(t.n, c.n) << c.path;
  }
  for (const char* bad : {"sample3_12.dx", "sample_3_x.dx", "sample_3_12.txt", "/run_1_2/tile.dx",
                          "s__4.dx", "s_1_99999.dx"}) {
    std::string msg = ErrorOf([&] { ParseDxTileNumbers(bad); });
    EXPECT_NE(msg.find(std::string("'") + bad + "'"), std::string::npos) << bad << " -> " << msg;
  }
}

TEST(BrukerReader, TwoTilesSideBySideOnTheFirstAxis) {
  Converted c;
  const int edge = 16;
  DxAxis axis;
  auto a = c.dir / "sample_0_0.dx";
  auto b = c.dir / "sample_1_0.dx";
  WriteBytes(a, DxTile(edge, axis, Ordinate, "0.5"));
  WriteBytes(b, DxTile(
                    edge, axis, [](int p, int q) { return 7 * p + q; }, "1", false));
  ConvertDXMosaic(c.ws, c.host, {a, b});

  ASSERT_FALSE(c.ws.Import.ConversionAborted);
  EXPECT_EQ(c.ws.Mosaic.FPAsize, 16);
  EXPECT_TRUE((c.ws.Mosaic.FPAsize == 16));
  EXPECT_EQ(c.ws.Mosaic.MosaicMaxM, 32);
  EXPECT_EQ(c.ws.Mosaic.MosaicMaxN, 32);
  EXPECT_EQ(c.ws.Mosaic.TileSpan, 2);
  ASSERT_EQ(c.ws.Mosaic.FPAtiles.size(), 2u);
  EXPECT_EQ(c.ws.Mosaic.FPAtiles[1].iZero, 16);
  EXPECT_EQ(c.ws.Mosaic.FPAtiles[1].jZero, 0);
  EXPECT_EQ(c.ws.Mosaic.FPAtiles[0].FPAfileName, c.dir / "sample_0_0_xy_0000_0000.spe");
  EXPECT_EQ(c.ws.Mosaic.FPAtiles[1].FPAfileName, c.dir / "sample_1_0_xy_0001_0000.spe");
  EXPECT_EQ(c.ws.Mosaic.WaveNo, (std::vector<float>{1000, 1002, 1004, 1006}));
  EXPECT_FLOAT_EQ(c.ws.Mosaic.FPAresolution, 6.0f);
  EXPECT_EQ(c.ws.Mosaic.SpecFPArawMode, "A");

  // Pixel block p = k * edge + j lands at [j, k]; band-major, [i][j] with j fastest.
  auto bytes = ReadBytes(c.dir / "sample_0_0_xy_0000_0000.spe");
  ASSERT_EQ(bytes.size(), 4u * edge * edge * 4);
  auto at = [&](const std::string& s, int band, int i, int j) {
    float v;
    std::memcpy(&v, s.data() + (static_cast<std::size_t>(band) * edge * edge + i * edge + j) * 4,
                4);
    return v;
  };
  const int j = 3, k = 5, p = k * edge + j;
  for (int q = 0; q < 4; ++q) EXPECT_FLOAT_EQ(at(bytes, q, j, k), Ordinate(p, q) * 0.5f) << q;
  auto second = ReadBytes(c.dir / "sample_1_0_xy_0001_0000.spe");
  EXPECT_FLOAT_EQ(at(second, 2, j, k), 7.f * p + 2);
  EXPECT_EQ(ReadBytes(c.dir / "sample_1_0_xy_0001_0000.wno").size(), 16u);

  EXPECT_EQ(ReadBytes(c.dir / "MachineTypeData.ini"),
            "Machine=Bruker\r\nFPAsize=16\r\nFPAresolution=6.000\r\nSpectroscopyRawDataMode=A\r\n"
            "SpectroscopyConvDataMode=A\r\nMeasuredTilePixels=16 x "
            "16\r\nMosaicName=sample\r\nBands=4\r\n");
  // Four bands: the overview shows the last one, unclamped.
  EXPECT_FLOAT_EQ(c.ws.Mosaic.OverviewMap.At(16 + j, k), 7.f * p + 3);
  EXPECT_FLOAT_EQ(c.ws.Mosaic.OverviewMap.At(j, k), Ordinate(p, 3) * 0.5f);
  // The second tile is left in memory.
  EXPECT_FLOAT_EQ(c.ws.Tile.CubeSPE.At(1, j, k), 7.f * p + 1);
}

TEST(BrukerReader, DescendingFileAscendsWithBandZeroAtTheLowEnd) {
  Converted c;
  DxAxis axis{"3999.6", "750.1", "-1083.1666", 4};
  auto a = c.dir / "d_2_3.dx";
  WriteBytes(a, DxTile(16, axis, Ordinate, "0.001", true, "TRANSMITTANCE"));
  ConvertDXMosaic(c.ws, c.host, {a});
  ASSERT_EQ(c.ws.Mosaic.WaveNo.size(), 4u);
  EXPECT_NEAR(c.ws.Mosaic.WaveNo[0], 750.1, 1e-2);
  EXPECT_FLOAT_EQ(c.ws.Mosaic.WaveNo[3], 3999.6f);
  EXPECT_LT(c.ws.Mosaic.WaveNo[1], c.ws.Mosaic.WaveNo[2]);
  EXPECT_EQ(c.ws.Mosaic.SpecFPArawMode, "T");
  EXPECT_EQ(c.ws.Mosaic.FPAtiles[0].FPAfileName, c.dir / "d_2_3_xy_0002_0003.spe");
  // Band 0 holds the last ordinate of each block (the point at 750.1), divided by 1000.
  const int p = 2 * 16 + 1;
  EXPECT_FLOAT_EQ(c.ws.Tile.CubeSPE.At(0, 1, 2), Ordinate(p, 3) * 0.001f);
  EXPECT_FLOAT_EQ(c.ws.Tile.CubeSPE.At(3, 1, 2), Ordinate(p, 0) * 0.001f);

  // Converting the tile again on its own keeps the band order of the mosaic's axis.
  c.ws.Tile.CubeSPE.Clear();
  std::string name = a;
  LoadTileFromDXfile(c.ws, c.host, name, 0);
  EXPECT_EQ(name, c.dir / "d_2_3_xy_0002_0003.spe");
  EXPECT_FLOAT_EQ(c.ws.Tile.CubeSPE.At(0, 1, 2), Ordinate(p, 3) * 0.001f);
  EXPECT_THROW(LoadTileFromDXfile(c.ws, c.host, name, 1), RangeError);
}

TEST(BrukerReader, AHeaderRealThatIsNotANumberWritesNothing) {
  // "nan" and "inf" read as numbers, but are no more a real wavenumber than "12x".
  for (const char* first : {"12x", "nan", "inf"}) {
    SCOPED_TRACE(first);
    Converted c;
    DxAxis axis{first, "1006", "2", 4};
    auto a = c.dir / "s_0_0.dx";
    WriteBytes(a, DxTile(16, axis, Ordinate));
    EXPECT_THAT([&] { ConvertDXMosaic(c.ws, c.host, {a}); },
                testing::ThrowsMessage<DxEntryError>(
                    testing::StrEq("'" + a + "': ##FIRSTX: The .dx file had an invalid entry. " +
                                   first + " should be a real number")));
    EXPECT_TRUE(c.host.Messages.empty());
    EXPECT_FALSE(FileExists(c.dir / "MachineTypeData.ini"));
    EXPECT_FALSE(FileExists(c.dir / "s_0_0_xy_0000_0000.spe"));
  }
}

TEST(BrukerReader, BadTilesStopWithTheFileNamed) {
  DxAxis axis;
  const std::string good = DxTile(16, axis, Ordinate);
  std::string noEnd = good.substr(0, good.rfind("##END="));
  std::string noPoints =
      good.substr(0, good.find("##NPOINTS")) + good.substr(good.find("##YUNITS"));
  std::string shortBlock = good;
  const std::string firstBlock = "1000 0 -1 2\n1000 -3\n";
  shortBlock.replace(shortBlock.find(firstBlock), firstBlock.size(),
                     "1000 0 -1\n");  // two points short
  std::string extra = good + "##YFACTOR=1\n##XYDATA=(X++(Y..Y))\n1000 1 2 3 4\n##END=\n";
  std::string truncated = good.substr(0, good.size() / 2);
  truncated = truncated.substr(0, truncated.rfind("##YFACTOR"));
  struct Case {
    std::string text;
    std::string expect;
  } cases[] = {
      {noEnd, "ends without a \"##END=\" line"},
      {truncated, "pixel spectra where FPA size 16 needs 256"},
      {extra, "more pixel spectra than the 256"},
      {noPoints, "\"##NPOINTS\""},
      {shortBlock, "pixel spectrum 1 of 256 holds 2 points where ##NPOINTS says 4"},
      {DxTile(16, DxAxis{"1000", "1006", "0", 4}, Ordinate), "##DELTAX: 0 is not a finite number"},
      {Replaced(good, "##$MAP_DELTA_X=5,5", "##$MAP_DELTA_X=-5"),
       "##$MAP_DELTA_X: -5 is not a finite number above 0"},
      {Replaced(good, "##$MAP_DELTA_Y=6.5", "##$MAP_DELTA_Y=0"),
       "##$MAP_DELTA_Y: 0 is not a finite number above 0"},
      {DxTile(16, axis, Ordinate, "inf"), "line 10 (pixel spectrum 1 of 256: ##YFACTOR): INF"},
      {DxTile(16, axis, Ordinate, "0"), "line 10 (pixel spectrum 1 of 256: ##YFACTOR): 0"},
      {DxTile(16, axis, Ordinate, "1e300"),
       "pixel spectrum 1 of 256, point 2: -1E+300 is too large for a single-precision number"},
      {DxTile(16, DxAxis{"1000", "1e300", "1e38", 65}, [](int, int) { return 1; }),
       "the last wavenumber of ##FIRSTX, ##DELTAX and ##NPOINTS: 6.4E+39 is too large"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.expect);
    Converted c;
    auto a = c.dir / "t_0_0.dx";
    WriteBytes(a, k.text);
    std::string msg = ErrorOf([&] { ConvertDXMosaic(c.ws, c.host, {a}); });
    EXPECT_NE(msg.find("'" + a + "'"), std::string::npos) << msg;
    EXPECT_NE(msg.find(k.expect), std::string::npos) << msg;
    EXPECT_FALSE(FileExists(c.dir / "t_0_0_xy_0000_0000.spe"));
  }
}

// Every file of a folder, name to bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// A later tile that fails leaves nothing of the conversion: the earlier conversion's tiles and
// machine data stay byte for byte, and no temporary is left.
TEST(BrukerReader, AFailingSecondTileLeavesTheFolderAsItWas) {
  Converted c;
  auto a = c.dir / "s_0_0.dx";
  auto b = c.dir / "s_0_1.dx";
  WriteBytes(a, DxTile(16, DxAxis{}, Ordinate));
  WriteBytes(b, DxTile(16, DxAxis{}, Ordinate));
  ConvertDXMosaic(c.ws, c.host, {a, b});
  ASSERT_TRUE(FileExists(c.dir / "MachineTypeData.ini"));
  const std::string tile = DxTile(16, DxAxis{}, [](int p, int q) { return Ordinate(p, q) + 1; });
  WriteBytes(a, tile);
  WriteBytes(b, tile.substr(0, tile.size() - 8));  // its last block has no "##END="
  const auto before = FolderBytes(c.dir.Path());
  Workspace again;
  again.User.DefaultsFileName = c.dir / "UserDefault.usd";
  EXPECT_THROW(ConvertDXMosaic(again, c.host, {a, b}), Error);
  EXPECT_EQ(FolderBytes(c.dir.Path()), before);
}

TEST(BrukerReader, AnFpaSizeOutsideTheFourStopsBeforeWriting) {
  Converted c;
  auto a = c.dir / "t_0_0.dx";
  WriteBytes(a, DxTile(20, DxAxis{}, Ordinate));
  std::string msg = ErrorOf([&] { ConvertDXMosaic(c.ws, c.host, {a}); });
  EXPECT_NE(msg.find("FPA size must be 16, 32, 64 or 128"), std::string::npos) << msg;
  EXPECT_FALSE(FileExists(c.dir / "MachineTypeData.ini"));
}

TEST(BrukerReader, AbortBetweenTilesKeepsNothing) {
  Converted c;
  auto a = c.dir / "s_0_0.dx";
  auto b = c.dir / "s_0_1.dx";
  WriteBytes(a, DxTile(16, DxAxis{}, Ordinate));
  WriteBytes(b, DxTile(16, DxAxis{}, Ordinate));
  c.host.OnProcessEvents = [&](int call) {
    if (call == 2) c.ws.Process.AbortProcess = true;
  };
  ConvertDXMosaic(c.ws, c.host, {a, b});
  EXPECT_TRUE(c.ws.Import.ConversionAborted);
  EXPECT_FALSE(FileExists(c.dir / "s_0_0_xy_0000_0000.spe"));
  EXPECT_FALSE(FileExists(c.dir / "MachineTypeData.ini"));
}

}  // namespace
}  // namespace pelora
