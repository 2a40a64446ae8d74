// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ModeConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/BinaryIO.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "tiles/TileFiles.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::WriteFloats;

using test::ErrorOf;

TEST(ModeConversion, ValuesFollowTheTablePerFpaSize) {
  struct Case {
    int fpa;
    const char *from, *to;
    float in, out;
  } cases[] = {
      {128, "A", "T", 1.f, 0.1f},   {16, "A", "T", 2.f, 0.01f},    {128, "A", "%T", 1.f, 10.f},
      {128, "T", "A", 0.01f, 2.f},  {16, "%T", "A", 1.f, 2.f},     {64, "T", "A", 0.1f, 1.f},
      {32, "A", "%T", 0.f, 100.f},  {128, "T", "A", 0.f, 6.f},     {128, "%T", "A", -3.f, 8.f},
      {16, "T", "A", 0.f, 6.f},     {128, "A", "A", -0.5f, 1e-6f}, {16, "A", "A", -0.5f, -0.5f},
      {128, "T", "%T", 0.5f, 0.5f}, {64, "%T", "T", 50.f, 50.f},   {128, "T", "T", 0.f, 1e-6f},
  };
  for (const auto& c : cases) {
    SpectralCube cube;
    cube.Resize(c.fpa, 1);
    cube.At(0, 1, 2) = c.in;
    ConvertCubeMode(cube, c.fpa, c.from, c.to);
    EXPECT_NEAR(cube.At(0, 1, 2), c.out, std::fabs(c.out) * 1e-5 + 1e-9)
        << c.fpa << " " << c.from << "->" << c.to << " " << c.in;
  }
}

TEST(ModeConversion, WindowItemsMapToModes) {
  EXPECT_EQ(ConvertFPAdataItems().size(), 3u);
  EXPECT_EQ(ConvertFPAdataItems()[0], "Absorbance");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ConvertFPAdataItemOfMode(ConvertFPAdataModeOfItem(i)), i);
  EXPECT_EQ(ConvertFPAdataItemOfMode("log(1/R)"), -1);
  EXPECT_THROW(ConvertFPAdataModeOfItem(3), RangeError);
}

struct Tiles {
  TempDir dir;
  std::string src = dir / "in/s_xy_0000_0000.spe";
  std::string src2 = dir / "in/s_xy_0001_0000.spe";
  Tiles() {
    for (const auto& t : {src, src2}) {
      std::vector<float> v(16 * 16 * 2, 0.1f);
      v[5] = 0.01f;
      v[300] = 0.f;
      WriteFloats(t, v);
      WriteFloats(t.substr(0, t.size() - 3) + "wno", {1000, 1002});
    }
    WriteBytes(
        dir / "in/MachineTypeData.ini",
        "Machine=Bruker\r\nFPAsize=16\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=T\r\n"
        "SpectroscopyConvDataMode=A\r\n");
  }
};

TEST(ModeConversion, ConvertsTilesIntoANewDirectoryWithItsMachineData) {
  Tiles t;
  Workspace ws;
  TestHost host;
  auto sel = ReadModeConversionSelection(ws.Mosaic, t.src);
  EXPECT_EQ(sel.Loaded, 1);  // "T"
  EXPECT_EQ(sel.ConvertTo, 1);
  const std::string out = t.dir / "in/Converted/deeper";
  auto written = ConvertFPAdataOK(ws, host, {t.src, t.src2}, "T", "A", out);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], out + "/s_xy_0000_0000.spe");

  Workspace check;
  SetFPAsize(check.Mosaic, 16);
  TestHost h2;
  ASSERT_TRUE(LoadConvertedTile(check.Mosaic, check.Tile, h2, written[1]));
  EXPECT_FLOAT_EQ(check.Tile.CubeSPE.Data()[0], 1.f);
  EXPECT_FLOAT_EQ(check.Tile.CubeSPE.Data()[5], 2.f);
  EXPECT_FLOAT_EQ(check.Tile.CubeSPE.Data()[300],
                  6.f);  // 0 is guarded before the logarithm at size 16 too
  EXPECT_EQ(check.Mosaic.WaveNo, (std::vector<float>{1000, 1002}));
  EXPECT_EQ(
      ReadBytes(out + "/MachineTypeData.ini"),
      "Machine=Agilent\r\nFPAsize=16\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=A\r\n");
  // The sources stay as they were; the workspace keeps the two modes chosen.
  EXPECT_FLOAT_EQ(*reinterpret_cast<const float*>(ReadBytes(t.src).data()), 0.1f);
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "T");
  EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "A");
  EXPECT_EQ(ws.Mosaic.MachineType, "Bruker");
}

TEST(ModeConversion, BadInputWritesNothing) {
  {
    Tiles t;
    Workspace ws;
    std::filesystem::remove(t.dir / "in/MachineTypeData.ini");
    std::string msg = ErrorOf([&] { ReadModeConversionSelection(ws.Mosaic, t.src); });
    EXPECT_NE(msg.find("MachineTypeData.ini"), std::string::npos) << msg;
  }
  {
    Tiles t;
    Workspace ws;
    TestHost host;
    ReadModeConversionSelection(ws.Mosaic, t.src);
    std::filesystem::remove(t.dir / "in/s_xy_0001_0000.wno");
    std::string msg = ErrorOf([&] {
      ConvertFPAdataOK(ws, host, {t.src, t.src2}, "T", "A", t.dir / "out");
    });
    EXPECT_NE(msg.find("s_xy_0001_0000.wno"), std::string::npos) << msg;
    EXPECT_FALSE(std::filesystem::exists(t.dir / "out"));
  }
  {
    Tiles t;
    Workspace ws;
    TestHost host;
    ReadModeConversionSelection(ws.Mosaic, t.src);
    std::string msg =
        ErrorOf([&] { ConvertFPAdataOK(ws, host, {t.src}, "T", "A", t.dir / "in/"); });
    EXPECT_NE(msg.find("folder of the source tiles"), std::string::npos) << msg;
    EXPECT_FLOAT_EQ(*reinterpret_cast<const float*>(ReadBytes(t.src).data()), 0.1f);
    EXPECT_THROW(ConvertFPAdataOK(ws, host, {t.src}, "R", "A", t.dir / "o2"), RangeError);
  }
}

}  // namespace
}  // namespace pelora
