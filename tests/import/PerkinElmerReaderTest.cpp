// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/PerkinElmerReader.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "import/ConvertMosaics.h"
#include "import/ImportFixture.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

using namespace test;

TEST(FsmHeader, RealImage) {
  const std::string path = RealData("perkinelmer/4x4_pixel_PE_image.fsm");
  EXPECT_EQ(ReadBytes(path).substr(0, 4), "PEPE");
  auto h = ReadFsmHeader(path);
  EXPECT_EQ(h.nx, 4);
  EXPECT_EQ(h.ny, 4);
  EXPECT_EQ(h.nz, 1626);
  EXPECT_NEAR(h.PixelStepX, 50.0, 1e-5);
  ASSERT_EQ(h.Labels.size(), 4u);
  EXPECT_EQ(h.Labels[3], "%T");
  auto w = FsmWaveNumbers(h);
  EXPECT_FLOAT_EQ(w.front(), 750.0f);
  EXPECT_FLOAT_EQ(w.back(), 4000.0f);
  EXPECT_FLOAT_EQ(w[1] - w[0], 2.0f);
}

TEST(FsmHeader, ShorterThanAnnounced) {
  std::string bytes = FsmBytes(3, 2, 5, 10, -2, 1008, "A", [](int, int, int) { return 1.0f; });
  auto data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  EXPECT_EQ(ParseFsmHeader(data, bytes.size(), bytes.size(), "a.fsm").nz, 5);
  try {
    ParseFsmHeader(data, bytes.size(), bytes.size() - 1, "/x/a.fsm");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("a.fsm"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("3 x 2 spectra of 5 points"), std::string::npos)
        << e.what();
  }
  // Cut inside the header's texts.
  EXPECT_THROW(ParseFsmHeader(data, 120, 120, "a.fsm"), IoError);
  // Another format's bytes: no signature.
  bytes[1] = 'X';
  try {
    ParseFsmHeader(data, bytes.size(), bytes.size(), "/x/a.fsm");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("'/x/a.fsm': does not begin with \"PEPE\"", 0), 0u)
        << e.what();
  }
}

TEST(FsmHeader, AnAxisOrPixelStepThatIsNoSizeNamesTheFile) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double pixelStep, waveStep, lastWave;
    const char* expect;
  } cases[] = {
      {50, 1e300, 1000, "wavenumber 5 of the header's axis: -4E+300 is too large"},
      {50, 1e38, 1000, "wavenumber 5 of the header's axis: -4E+38 is too large"},
      {50, 0, 1000, "the wavenumber step of the header: 0 is not a finite number other than 0"},
      {50, nan, 1000, "the wavenumber step of the header: NAN "},
      {50, -2, nan, "the last wavenumber of the header: NAN is not a finite number"},
      {0, -2, 1000, "the pixel step of the header: 0 is not a finite number above 0"},
      {-50, -2, 1000, "the pixel step of the header: -50 is not a finite number above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    std::string bytes = FsmBytes(3, 2, 5, c.pixelStep, c.waveStep, c.lastWave, "A",
                                 [](int, int, int) { return 1.0f; });
    auto data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    try {
      ParseFsmHeader(data, bytes.size(), bytes.size(), "a.fsm");
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("'a.fsm': ") + c.expect, 0), 0u)
          << e.what();
    }
  }
}

struct FsmFixture {
  TempDir dir;
  Workspace ws;
  TestHost host;
  FsmFixture() { PrepareWorkspace(ws, dir); }
  ConvertOutcome Run(const std::string& file, const MachineDataChoice& choice) {
    host.MachineDataAnswers.push_back(choice);
    return ConvertMosaicFiles(ws, host, ConvertFormat::PerkinElmer, {file});
  }
};

TEST(FsmConversion, TilesRowByRowWithReversedBands) {
  FsmFixture f;
  const std::string file = f.dir / "img.fsm";
  // 20 x 3 pixels, 3 points from 1004 down to 1000: two tiles of 16.
  auto value = [](int x, int y, int s) { return static_cast<float>(100 * x + 10 * y + s); };
  WriteBytes(file, FsmBytes(20, 3, 3, 12.345, -2, 1000, "A", value));
  ASSERT_TRUE(f.Run(file, Choice(16, 0, "T", "A")).Ran);
  // The file states its mode: the raw mode is not the answer's, and the pixel step is proposed.
  EXPECT_EQ(f.ws.Mosaic.SpecFPArawMode, "A");
  ASSERT_EQ(f.host.MachineDataShown.size(), 1u);
  EXPECT_FLOAT_EQ(f.host.MachineDataShown[0].FPAresolution, 12.35f);
  // The smallest FPA size that holds the 20 x 3 image is proposed; the answer's 16 is taken.
  EXPECT_EQ(f.host.MachineDataShown[0].FPAsize, 32);
  ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), 2u);
  auto spe = ReadFloatFile(f.dir / "img_xy_0001_0000.spe");
  ASSERT_EQ(spe.size(), 3u * 256);
  // Pixel (18, 2) is [2][2] of tile 1; point s lies in band 2 - s.
  EXPECT_EQ(spe[2 * 256 + 2 * 16 + 2], value(18, 2, 0));
  EXPECT_EQ(spe[0 * 256 + 2 * 16 + 2], value(18, 2, 2));
  EXPECT_EQ(spe[0 * 256 + 4 * 16 + 0], 0.0f);  // column 20
  EXPECT_EQ(ReadFloatFile(f.dir / "img_xy_0001_0000.wno"), (std::vector<float>{1000, 1002, 1004}));
  EXPECT_EQ(
      ReadBytes(f.dir / "MachineTypeData.ini"),
      "Machine=PerkinElmer\r\nFPAsize=16\r\nFPAresolution=0.000\r\nSpectroscopyRawDataMode=A\r\n"
      "SpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\nMeasuredImagePixels=20 x "
      "3\r\nMosaicName=img\r\nBands=3\r\n");
}

TEST(FsmConversion, ModesOfTheFile) {
  struct Case {
    std::string unit, conv;
    float in, out;
    std::string storedConv;
  } cases[] = {
      {"%T", "A", 10.0f, 1.0f, "A"},   {"%T", "A", 0.0f, 9.0f, "A"},  // guarded: 2 - log10(1e-7)
      {"%T", "T", 50.0f, 0.5f, "T"},   {"A", "%T", 1.0f, 10.0f, "%T"},
      {"counts", "A", 3.0f, 3.0f, ""},  // no mode the lists know: nothing converted
  };
  for (const auto& c : cases) {
    FsmFixture f;
    const std::string file = f.dir / "m.fsm";
    WriteBytes(file, FsmBytes(2, 2, 2, 5, -2, 1000, c.unit, [&](int, int, int) { return c.in; }));
    ASSERT_TRUE(f.Run(file, Choice(16, 5, "A", c.conv)).Ran) << c.unit;
    EXPECT_EQ(f.ws.Mosaic.SpecFPArawMode, c.unit);
    EXPECT_EQ(f.ws.Mosaic.SpecFPAConvMode, c.storedConv) << c.unit;
    auto spe = ReadFloatFile(f.dir / "m_xy_0000_0000.spe");
    EXPECT_NEAR(spe[1 * 16 + 1], c.out, 1e-5) << c.unit << " -> " << c.conv;
  }
}

TEST(FsmConversion, TruncatedFileWritesNothing) {
  FsmFixture f;
  const std::string file = f.dir / "t.fsm";
  std::string bytes = FsmBytes(20, 20, 4, 5, -2, 1000, "A", [](int, int, int) { return 1.0f; });
  WriteBytes(file, bytes.substr(0, bytes.size() - 100));
  try {
    f.Run(file, Choice(16, 5, "A", "A"));
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("t.fsm"), std::string::npos);
  }
  EXPECT_FALSE(AnyFileWithExtension(f.dir, ".spe"));
  // A second image given with it would be left out: refused, naming it.
  WriteBytes(file, bytes);
  try {
    ConvertMosaicFiles(f.ws, f.host, ConvertFormat::PerkinElmer, {file, f.dir / "u.fsm"});
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("'" + (f.dir / "u.fsm") + "': is a second .fsm", 0), 0u)
        << e.what();
  }
  EXPECT_FALSE(AnyFileWithExtension(f.dir, ".spe"));
}

TEST(FsmConversion, RealImageEndToEnd) {
  FsmFixture f;
  const std::string file = CopyReal(f.dir, "perkinelmer/4x4_pixel_PE_image.fsm");
  ASSERT_TRUE(f.Run(file, Choice(16, 50, "A", "%T")).Ran);
  EXPECT_EQ(f.host.MachineDataShown[0].FPAsize, 16);  // the smallest that holds 4 x 4
  const std::string spe = f.dir / "4x4_pixel_PE_image_xy_0000_0000.spe";
  auto values = ReadFloatFile(spe);
  ASSERT_EQ(values.size(), 1626u * 256);
  // The first block's first point (at 4000) is the last band; values stay %T as the file holds
  // them.
  auto h = ReadFsmHeader(file);
  std::string raw = ReadBytes(file);
  float first;
  std::memcpy(&first, raw.data() + h.DataOffset + 6, 4);
  EXPECT_EQ(values[1625u * 256], first);
  EXPECT_NEAR(first, 98.4025f, 1e-3);

  Workspace loaded;
  TestHost host;
  PrepareWorkspace(loaded, f.dir);
  ASSERT_TRUE(LoadConvertedMosaic(loaded.User, loaded.Mosaic, loaded.Tile, loaded.Analysis,
                                  loaded.Process, host, {spe}));
  EXPECT_EQ(loaded.Mosaic.nWaveNo, 1626);
  EXPECT_FLOAT_EQ(loaded.Mosaic.WaveNo.back(), 4000.0f);
  EXPECT_EQ(loaded.Mosaic.SpecFPArawMode, "%T");
  EXPECT_EQ(loaded.Tile.CubeSPE.At(1625, 0, 0), first);
  const TileExtent measured = MeasuredExtentOf(loaded.Mosaic, loaded.Mosaic.FPAtiles.at(0));
  EXPECT_EQ(measured.I * measured.J, 16);
}

}  // namespace
}  // namespace pelora
