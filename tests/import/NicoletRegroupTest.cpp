// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/NicoletRegroup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "import/BrukerReader.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;

using test::ErrorOf;

std::vector<std::string> Lines(const std::string& s) {
  return SplitLines(s);
}

std::string Description(const std::string& last, const std::string& step = "10") {
  return "Map info\r\nFIRST MAP LOCATION: 0.0, 0.0\r\nLast map location: " + last +
         "\r\nMapping stage step size: " + step + " micrometers\r\nTile name: Sample\r\n";
}

TEST(NicoletRegroup, MapDescriptionKeysIgnoreCaseAndKeepTheTileNameCase) {
  auto d = ParseMapDescription(Lines(Description("630,5, 640")), "m.txt");
  EXPECT_EQ(d.x1, 0);
  EXPECT_EQ(d.x2, 630.5);
  EXPECT_EQ(d.y2, 640);
  EXPECT_EQ(d.Step, 10);
  EXPECT_EQ(d.TilePrefix, "Sample");
  struct Case {
    std::string text, expect;
  } bad[] = {
      {"first map location: 0, 0\nmapping stage: 10 micro\ntile name: a\n",
       "\"last map location\""},
      {"first map location: 0, 0\nlast map location: 1, 1\ntile name: a\n", "\"mapping stage\""},
      {"first map location: 0 0\nlast map location: 1, 1\nmapping stage: 10 micro\ntile name: a\n",
       "x, y"},
      {"first map location: q, 0\nlast map location: 1, 1\nmapping stage: 10 micro\ntile name: a\n",
       "'q'"},
      {"first map location: 0, 0\nlast map location: 1, 1\nmapping stage: 10 micro\ntile name: "
       "../x\n",
       "plain name"},
      {"first map location: 0, 0\nlast map location: 1, 1\nmapping stage: nan micro\ntile name: "
       "a\n",
       "line 3 (mapping stage step): NAN is not a finite number"},
      {"first map location: 0, 0\nlast map location: 1, 1\nmapping stage: -10 micro\ntile name: "
       "a\n",
       "line 3 (mapping stage step): -10 is not a finite number above 0"},
      {"first map location: 0, 0\nlast map location: inf, 1\nmapping stage: 10 micro\ntile name: "
       "a\n",
       "line 2 (last map location x): INF is not a finite number"},
  };
  for (const auto& c : bad) {
    std::string msg = ErrorOf([&] { ParseMapDescription(Lines(c.text), "m.txt"); });
    EXPECT_NE(msg.find("'m.txt'"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
  }
}

TEST(NicoletRegroup, GeometryCoversEveryColumnAndRow) {
  struct Case {
    double x2, y2, step;
    int nx, ny, cols, rows;
  } cases[] = {
      {630, 630, 10, 63, 63, 1, 1},
      {640, 630, 10, 64, 63, 2, 1},  // the 65th column gets a tile of its own
      {0, 0, 10, 0, 0, 1, 1},
      {25, 35, 10, 2, 4, 1, 1},  // 2.5 and 3.5: halves to even
      {1270, 1290, 10, 127, 129, 2, 3},
  };
  for (const auto& c : cases) {
    MapDescription d{0, 0, c.x2, c.y2, c.step, "s"};
    auto g = NicoletMapGeometry(d, "m.txt");
    EXPECT_EQ(g.nx, c.nx) << c.x2;
    EXPECT_EQ(g.ny, c.ny) << c.y2;
    EXPECT_EQ(g.Cols, c.cols) << c.x2;
    EXPECT_EQ(g.Rows, c.rows) << c.y2;
  }
  EXPECT_THROW(NicoletMapGeometry({0, 0, 10, 10, 0, "s"}, "m.txt"), RangeError);
  EXPECT_THROW(NicoletMapGeometry({10, 0, 0, 10, 1, "s"}, "m.txt"), RangeError);
  EXPECT_THROW(NicoletMapGeometry({0, 0, 1e9, 10, 1, "s"}, "m.txt"), RangeError);
}

TEST(NicoletRegroup, SpectrumFilesAreIndexedByTheirNumber) {
  TempDir dir;
  for (int k = 1; k <= 100; ++k) {
    std::string n = std::to_string(k);
    WriteBytes(dir / ("map" + std::string(4 - n.size(), '0') + n + ".jdx"), "x");
  }
  WriteBytes(dir / "notes.txt", "x");
  WriteBytes(dir / "other.jdx", "x");
  auto index = IndexNicoletSpectra(dir.Path());
  ASSERT_EQ(index.size(), 100u);
  EXPECT_EQ(index.begin()->first, 1);
  EXPECT_EQ(FileNameOf(index.at(57)), "map0057.jdx");

  TempDir plain;
  for (int k : {1, 2, 10, 11}) WriteBytes(plain / ("p" + std::to_string(k) + ".JDX"), "x");
  auto idx = IndexNicoletSpectra(plain.Path());
  ASSERT_EQ(idx.size(), 4u);
  EXPECT_EQ(FileNameOf(idx.at(10)), "p10.JDX");
  WriteBytes(plain / "p0001.jdx", "x");
  EXPECT_THROW(IndexNicoletSpectra(plain.Path()), ConvertError);
}

// A small Nicolet spectrum: four points whose ordinates tell the point number.
std::string Spectrum(int point) {
  std::string s = "##TITLE=point " + std::to_string(point) +
                  "\r\n##JCAMP-DX=5.01\r\n##YUNITS=ABSORBANCE\r\n##FIRSTX=1000\r\n##LASTX=1006\r\n"
                  "##YFACTOR=0.5\r\n##NPOINTS=4\r\n##DELTAX=2\r\n##XYDATA=(X++(Y..Y))\r\n";
  s += "1000 " + std::to_string(point * 10) + " " + std::to_string(point * 10 + 1) + "\r\n";
  s += "1004 " + std::to_string(point * 10 + 2) + " -" + std::to_string(point * 10 + 3) +
       "\r\n##END=\r\n";
  return s;
}

TEST(NicoletRegroup, RegroupsIntoTilesTheBrukerConverterReads) {
  TempDir dir;
  for (int k = 1; k <= 6; ++k)
    WriteBytes(dir / ("point000" + std::to_string(k) + ".jdx"), Spectrum(k));
  const std::string info = dir / "map.txt";
  WriteBytes(info, Description("20, 10"));  // 3 columns, 2 rows
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  TestHost host;
  host.OpenAnswers.push_back({info});
  auto written =
      ConvertNicoletDXfilesToSPEfilesClick(ws.User.Format.DecimalSeparator, ws.Mosaic, host);
  ASSERT_EQ(written, (std::vector<std::string>{dir / "Sample_0000_0000.dx"}));
  EXPECT_EQ(host.Dialogs.back().Filter,
            "Converted Nicolet dx files - load map info file (*.txt)|*.txt|");
  EXPECT_EQ(ws.Mosaic.FPAsize, 64);
  EXPECT_EQ(ws.Mosaic.FPAresolution, 10.f);
  ASSERT_EQ(ws.Mosaic.FPAtiles.size(), 1u);
  EXPECT_EQ(ws.Mosaic.FPAtiles[0].FPAfileName, written[0]);

  auto lines = ReadTextLines(written[0]);
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "##$MAP_POINTS_IN_X=64");
  EXPECT_EQ(lines[1], "##$MAP_DELTA_X=10");
  EXPECT_EQ(lines[2], "##$MAP_DELTA_Y=10");
  // The block of point 1: the labelled lines, the data, an empty line.
  const std::vector<std::string> block1 = {"##YUNITS=ABSORBANCE",
                                           "##FIRSTX=1000",
                                           "##LASTX=1006",
                                           "##YFACTOR=0.5",
                                           "##NPOINTS=4",
                                           "##DELTAX=2",
                                           "##XYDATA=(X++(Y..Y))",
                                           "1000 10 11",
                                           "1004 12 -13",
                                           "##END=",
                                           ""};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 14), block1);
  EXPECT_EQ(lines.back(), "##END=");  // the last line read, once more
  EXPECT_EQ(lines.size(), 3 + 4096 * 11 + 1u);

  // The tile converts as a Bruker tile: pixel [x, y] holds map point 3y + x + 1,
  // and pixels beyond the map repeat the pixel before them.
  ConvertDXMosaic(ws, host, written);
  ASSERT_FALSE(ws.Import.ConversionAborted);
  EXPECT_EQ(ws.Mosaic.FPAsize, 64);
  auto point = [&](int x, int y) { return ws.Tile.CubeSPE.At(0, x, y) / 5.f; };
  EXPECT_FLOAT_EQ(point(0, 0), 1);
  EXPECT_FLOAT_EQ(point(2, 0), 3);
  EXPECT_FLOAT_EQ(point(3, 0), 3);
  EXPECT_FLOAT_EQ(point(63, 0), 3);
  EXPECT_FLOAT_EQ(point(0, 1), 4);
  EXPECT_FLOAT_EQ(point(2, 1), 6);
  EXPECT_FLOAT_EQ(point(63, 63), 6);
  EXPECT_FLOAT_EQ(ws.Tile.CubeSPE.At(3, 1, 1), -53 * 0.5f);
}

TEST(NicoletRegroup, AMissingPointFileStopsBeforeAnyTile) {
  TempDir dir;
  for (int k : {1, 2, 4}) WriteBytes(dir / ("point000" + std::to_string(k) + ".jdx"), Spectrum(k));
  WriteBytes(dir / "map.txt", Description("10, 10"));
  Workspace ws;
  TestHost host;
  std::string msg = ErrorOf([&] {
    ConvertNicoletDXfiles(ws.User.Format.DecimalSeparator, ws.Mosaic, host, dir / "map.txt");
  });
  EXPECT_NE(msg.find("map point 3 of 4 is missing"), std::string::npos) << msg;
  EXPECT_FALSE(FileExists(dir / "Sample_0000_0000.dx"));
}

TEST(NicoletRegroup, APointFileThatIsNoSpectrumStopsBeforeAnyTile) {
  const std::string good = Spectrum(3);
  struct Case {
    std::string third;  // the text of point 3
    std::string expect;
  } cases[] = {
      {"garbage\r\n", "no line holds the label \"##FIRSTX\""},
      {good.substr(0, good.find("##END=")), "without a \"##END=\" line"},
      {std::string(good).replace(good.find("##YFACTOR=0.5"), 13, "##YFACTOR=inf"), "##YFACTOR"},
      {std::string(good).replace(good.find("##FIRSTX=1000"), 13, "##FIRSTX=nan"),
       "##FIRSTX: The .dx file had an invalid entry. nan should be a real number"},
      {std::string(good).replace(good.find("1004 32 -33"), 11, "1004 32"),
       "holds 3 values where ##NPOINTS says 4"},
      {std::string(good)
           .replace(good.find("##NPOINTS=4"), 11, "##NPOINTS=2")
           .replace(good.find("1004 32 -33\r\n"), 13, ""),
       "holds 2 points where '"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    TempDir dir;
    for (int k : {1, 2, 4})
      WriteBytes(dir / ("point000" + std::to_string(k) + ".jdx"), Spectrum(k));
    WriteBytes(dir / "point0003.jdx", c.third);
    WriteBytes(dir / "map.txt", Description("10, 10"));
    Workspace ws;
    TestHost host;
    std::string msg = ErrorOf([&] {
      ConvertNicoletDXfiles(ws.User.Format.DecimalSeparator, ws.Mosaic, host, dir / "map.txt");
    });
    EXPECT_EQ(msg.rfind("'" + dir / "point0003.jdx" + "': ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    EXPECT_FALSE(FileExists(dir / "Sample_0000_0000.dx"));
  }
}

TEST(NicoletRegroup, RealNicoletSpectraKeepTheirDataLines) {
  TempDir dir;
  const std::string sboPath = std::string(PELORA_REAL_DATA) + "/jcamp/SBO.jdx";
  const std::string sbo = test::ReadBytes(sboPath);
  for (int k = 1; k <= 4; ++k) WriteBytes(dir / ("SBO000" + std::to_string(k) + ".jdx"), sbo);
  WriteBytes(dir / "map.txt", Description("10, 10"));
  Workspace ws;
  TestHost host;
  auto written =
      ConvertNicoletDXfiles(ws.User.Format.DecimalSeparator, ws.Mosaic, host, dir / "map.txt");
  ASSERT_EQ(written.size(), 1u);
  const auto source = ReadTextLines(sboPath);
  const auto block = NicoletBlockLines(source);
  // ##TITLE, ##FIRSTY and the free text of ##DATA PROCESSING stay behind; the data come whole.
  ASSERT_EQ(block.size(), 6u + (source.size() - 24));
  EXPECT_EQ(block.front(), "##YUNITS=TRANSMITTANCE");
  EXPECT_EQ(block[6], "##XYDATA=(X++(Y..Y))");
  EXPECT_EQ(block.back(), "##END=");
  const auto tile = ReadTextLines(written[0]);
  EXPECT_EQ(tile.size(), 3 + 4096 * (block.size() + 1) + 1);
  EXPECT_EQ(std::vector<std::string>(tile.begin() + 3, tile.begin() + 3 + block.size()), block);
}

// A Bruker tile of FPA size 16 whose pixel blocks are the real Nicolet spectrum.
TEST(BrukerReaderRealData, RealSpectrumBlocksConvert) {
  TempDir dir;
  const auto block =
      NicoletBlockLines(ReadTextLines(std::string(PELORA_REAL_DATA) + "/jcamp/SBO.jdx"));
  TextWriter out;
  out.Line("##$MAP_POINTS_IN_X=16");
  out.Line("##$MAP_DELTA_X=25");
  out.Line("##$MAP_DELTA_Y=25");
  for (int p = 0; p < 256; ++p) {
    for (const auto& l : block) out.Line(l);
    out.Line("");
  }
  const std::string tile = dir / "sbo_0_0.dx";
  out.Save(tile);
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  TestHost host;
  ConvertDXMosaic(ws, host, {tile});
  ASSERT_EQ(ws.Mosaic.nWaveNo, 1868);
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "T");
  EXPECT_NEAR(ws.Mosaic.WaveNo.front(), 399.212341, 1e-3);
  EXPECT_NEAR(ws.Mosaic.WaveNo.back(), 3999.837646, 0.05);
  EXPECT_NEAR(ws.Tile.CubeSPE.At(0, 0, 0), 0.94453928, 1e-6);
  EXPECT_NEAR(ws.Tile.CubeSPE.At(1867, 10, 12), 1.00083936, 1e-6);
  EXPECT_EQ(test::ReadBytes(dir / "MachineTypeData.ini"),
            "Machine=Bruker\r\nFPAsize=16\r\nFPAresolution=25.000\r\nSpectroscopyRawDataMode=T\r\n"
            "SpectroscopyConvDataMode=T\r\nMeasuredTilePixels=16 x "
            "16\r\nMosaicName=sbo\r\nBands=1868\r\n");
  EXPECT_EQ(FileSize(dir / "sbo_0_0_xy_0000_0000.spe"), 1868u * 1024);
}

}  // namespace
}  // namespace pelora
