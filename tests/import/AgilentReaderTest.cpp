// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AgilentReader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "import/ConvertMosaics.h"
#include "import/ImportFixture.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"

namespace pelora {
namespace {

using namespace test;

TEST(DmdTileNumbers, FromTheNameOnly) {
  struct Case {
    std::string path;
    int m, n;
  } cases[] = {
      {"sample_0003_0012.dmd", 3, 12},
      {"/data/run_001/x_0001_0002.dmd", 1, 2},  // a folder with "_00" does not count
      {"/data/_0007_0008/a_0001_0002.dmd", 1, 2},
      {"5_Mosaic_agg1024_0000_0001.dmd", 0, 1},
  };
  for (const auto& c : cases) {
    auto t = ParseDmdTileNumbers(c.path);
    EXPECT_EQ(t.m, c.m) << c.path;
    EXPECT_EQ(t.n, c.n) << c.path;
  }
  for (const std::string bad :
       {"sample.dmd", "/run_0001_0002/a_0001.dmd", "a_00x1_0002.dmd", "a_0001_00.dmd"}) {
    try {
      ParseDmdTileNumbers(bad);
      ADD_FAILURE() << bad;
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(FileNameOf(bad)), std::string::npos) << e.what();
    }
  }
}

TEST(DmdHeader, RealTileAndSizeChecks) {
  auto real = ReadDmdHeader(RealData("agilent/5_Mosaic_agg1024_0000_0000.dmd"));
  EXPECT_EQ(real.Bands, 9);
  EXPECT_EQ(real.CountI, 4);
  EXPECT_EQ(real.CountJ, 4);

  std::string good = DmdBytes(3, 2, 2, [](int, int, int) { return 1.0f; });
  auto bytes = reinterpret_cast<const std::uint8_t*>(good.data());
  EXPECT_EQ(ParseDmdHeader(bytes, good.size(), good.size(), "t.dmd").Bands, 3);
  // One float short of the announced bands, a header cut short, and counts that are no tile.
  EXPECT_THROW(ParseDmdHeader(bytes, good.size(), good.size() - 4, "t.dmd"), IoError);
  EXPECT_THROW(ParseDmdHeader(bytes, 20, 20, "t.dmd"), IoError);
  std::string negative = DmdBytes(0, 2, 2, [](int, int, int) { return 0.0f; });
  EXPECT_THROW(ParseDmdHeader(reinterpret_cast<const std::uint8_t*>(negative.data()),
                              negative.size(), 5000, "t.dmd"),
               IoError);
  try {
    ParseDmdHeader(bytes, good.size(), 1060, "/x/t_0001_0002.dmd");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("t_0001_0002.dmd"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("1068"), std::string::npos) << e.what();  // 1020 + 3*2*2*4
  }
}

TEST(AgilentHeader, WaveNumbers) {
  auto w = ParseAgilentHeaderWaveNumbers({"wavelength = {", " 949.963,", " 953.820,"}, "a.hdr");
  EXPECT_DOUBLE_EQ(w.First, 949.963);
  EXPECT_NEAR(w.Step, 3.857, 1e-9);
  auto real = ParseAgilentHeaderWaveNumbers(ReadTextLines(RealData("agilent/5_mosaic_agg1024.hdr")),
                                            "r.hdr");
  EXPECT_DOUBLE_EQ(real.First, 1990.17823);
  EXPECT_NEAR(real.Step, 15.42774, 1e-4);
  EXPECT_THROW(ParseAgilentHeaderWaveNumbers({"samples = 4", "lines = 4"}, "a.hdr"), ConvertError);
  EXPECT_THROW(ParseAgilentHeaderWaveNumbers({"wavelength = {", " 949.963,"}, "a.hdr"),
               ConvertError);
  EXPECT_THROW(ParseAgilentHeaderWaveNumbers({"wavelength = {", "abc", "def"}, "a.hdr"),
               ConvertError);
  // Numbers that parse but label no band: every band would carry them.
  struct Bad {
    const char* first;
    const char* second;
    const char* expect;
  } bad[] = {
      {" nan,", " 953.820,", "'a.hdr': line 3 (the first wavenumber): NAN is not a finite number"},
      {" 949.963,", " inf,", "'a.hdr': line 4 (the second wavenumber): INF is not a finite number"},
      {" -5,", " 953.820,",
       "'a.hdr': line 3 (the first wavenumber): -5 is not a finite number above 0"},
      {" 949.963,", " 949.963,",
       "'a.hdr': the wavenumber step: 0 is not a finite number other than 0"},
      {" 949.963,", " 1e300,", "'a.hdr': line 4 (the second wavenumber): 1E+300 is too large"},
  };
  for (const auto& b : bad) {
    try {
      ParseAgilentHeaderWaveNumbers({"x", "wavelength = {", b.first, b.second}, "a.hdr");
      ADD_FAILURE() << b.expect;
    } catch (const RangeError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(b.expect, 0), 0u) << e.what();
    }
  }
}

TEST(AgilentHeader, TheMosaicsOwnHeaderIsPreferred) {
  TempDir dir;
  WriteBytes(dir / "4_other.hdr", "x");
  WriteBytes(dir / "5_mosaic.hdr", "x");
  EXPECT_EQ(FileNameOf(FindAgilentHeader(dir / "5_Mosaic_0000_0000.dmd")), "5_mosaic.hdr");
  // Another data set's header is no header of these tiles: its wavenumbers would be wrong.
  EXPECT_EQ(FindAgilentHeader(dir / "other_0000_0000.dmd"), "");
  EXPECT_EQ(ExpectedAgilentHeader(dir / "other_0000_0000.dmd"), dir / "other.hdr");
  TempDir empty;
  EXPECT_EQ(FindAgilentHeader(empty / "a_0000_0000.dmd"), "");
}

struct AgilentMosaic {
  TempDir dir;
  Workspace ws;
  TestHost host;
  std::vector<std::string> files;
  AgilentMosaic() { PrepareWorkspace(ws, dir); }
  void Tile(int m, int n, int bands, int pixels, const std::function<float(int, int, int)>& value) {
    char name[64];
    std::snprintf(name, sizeof name, "s_%04d_%04d.dmd", m, n);
    files.push_back(dir / name);
    WriteBytes(files.back(), DmdBytes(bands, pixels, pixels, value));
  }
  ConvertOutcome Run(const MachineDataChoice& choice) {
    host.MachineDataAnswers.push_back(choice);
    return ConvertMosaicFiles(ws, host, ConvertFormat::Agilent, files);
  }
};

TEST(AgilentConversion, RealMosaicEndToEnd) {
  AgilentMosaic a;
  for (auto name : {"5_Mosaic_agg1024_0000_0000.dmd", "5_Mosaic_agg1024_0000_0001.dmd"})
    a.files.push_back(CopyReal(a.dir, std::string("agilent/") + name));
  CopyReal(a.dir, "agilent/5_mosaic_agg1024.hdr");
  auto outcome = a.Run(Choice(16, 5.5f, "A", "A"));
  ASSERT_TRUE(outcome.Ran);
  // The two 4 x 4 pieces lie edge to edge in one 16 x 16 tile: 4 x 8 measured pixels, no gap.
  ASSERT_EQ(a.ws.Mosaic.FPAtiles.size(), 1u);
  EXPECT_EQ(FileNameOf(a.ws.Mosaic.FPAtiles[0].FPAfileName), "5_Mosaic_agg1024_xy_0000_0000.spe");
  EXPECT_EQ(a.ws.Mosaic.MosaicMaxM, 16);

  // Band 0 at the header's first wavenumber, as the .dmt axis PtSep * (StartPt + i) says.
  auto wno = ReadFloatFile(ChangeExtension(a.ws.Mosaic.FPAtiles[0].FPAfileName, "wno"));
  ASSERT_EQ(wno.size(), 9u);
  EXPECT_NEAR(wno[0], 15.42774 * 129, 2e-3);
  EXPECT_NEAR(wno[8], 2113.60013, 2e-3);

  // The values are the files', [i, j] from the record's j-outer order; n runs the other way,
  // so the name's n = 0 piece is the upper one (j from 4), n = 1 the lower (j from 0).
  auto spe = ReadFloatFile(a.ws.Mosaic.FPAtiles[0].FPAfileName);
  ASSERT_EQ(spe.size(), 9u * 256);
  for (int piece = 0; piece < 2; ++piece) {
    std::string raw = ReadBytes(RealData("agilent/5_Mosaic_agg1024_000" + std::to_string(0) +
                                         "_000" + std::to_string(piece) + ".dmd"));
    const int j0 = piece == 0 ? 4 : 0;
    for (int k : {0, 4, 8})
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          float v;
          std::memcpy(&v, raw.data() + 1020 + ((k * 4 + j) * 4 + i) * 4, 4);
          EXPECT_EQ(spe[static_cast<std::size_t>(k) * 256 + i * 16 + j0 + j], v);
        }
  }
  EXPECT_EQ(ReadBytes(a.dir / "MachineTypeData.ini"),
            "Machine=Agilent\r\nFPAsize=16\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=A\r\n"
            "SpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\nMeasuredImagePixels=4 x 8\r\n"
            "MosaicName=5_Mosaic_agg1024\r\nBands=9\r\n");
  // Nine bands: the overview shows the last one instead of failing.
  EXPECT_EQ(a.ws.Mosaic.OverviewMap.At(0, 4),
            ClipToHeatMapBounds(a.ws.User.Settings, spe[8 * 256 + 4]));
  EXPECT_EQ(outcome.Overview.size(), 16u * 16u);

  Workspace loaded;
  TestHost host;
  PrepareWorkspace(loaded, a.dir);
  ASSERT_TRUE(LoadConvertedMosaic(loaded.User, loaded.Mosaic, loaded.Tile, loaded.Analysis,
                                  loaded.Process, host, {a.ws.Mosaic.FPAtiles[0].FPAfileName}));
  EXPECT_EQ(loaded.Mosaic.FPAsize, 16);
  EXPECT_EQ(loaded.Mosaic.nWaveNo, 9);
  const TileExtent measured = MeasuredExtentOf(loaded.Mosaic, loaded.Mosaic.FPAtiles[0]);
  EXPECT_EQ(measured.I, 4);
  EXPECT_EQ(measured.J, 8);
}

TEST(AgilentConversion, GeometryWithReversedN) {
  AgilentMosaic a;
  for (int m = 0; m <= 3; ++m)
    for (int n = 5; n <= 8; ++n)
      a.Tile(m, n, 1, 16, [m, n](int, int, int) { return 0.01f * (m * 10 + n); });
  WriteBytes(a.dir / "s.hdr", AgilentHdr(1000, 1002));
  // The converter alone, after the driver's resets: n widens twice, from 5..8 and 3..0.
  ResetMosaic(a.ws.Mosaic);
  a.host.MachineDataAnswers.push_back(Choice(16, 5.5f, "A", "A"));
  ConvertDMDMosaic(a.ws, a.host, a.files);
  EXPECT_EQ(a.ws.Mosaic.MaxNtiles, 8);
  EXPECT_EQ(a.ws.Mosaic.nTileMin, 0);
  EXPECT_EQ(a.ws.Mosaic.nTileMax, 8);
  EXPECT_EQ(a.ws.Mosaic.TileSpan, 9);
  EXPECT_EQ(a.ws.Mosaic.MosaicMaxN, 9 * 16);
  // The name's n = 8 becomes nTile 0, placed at the top; n = 5 the fourth row.
  for (const auto& t : a.ws.Mosaic.FPAtiles) EXPECT_LE(t.nTile, 3);
  EXPECT_FLOAT_EQ(a.ws.Mosaic.OverviewMap.At(2 * 16, 0), 0.28f);
  EXPECT_FLOAT_EQ(a.ws.Mosaic.OverviewMap.At(2 * 16, 3 * 16), 0.25f);
}

TEST(AgilentConversion, ModeConversionWithGuardedLogarithm) {
  struct Case {
    std::string raw, conv;
    float in, out;
  } cases[] = {
      {"A", "A", 0.5f, 0.5f}, {"T", "A", 0.0f, 7.0f},   {"T", "A", -0.2f, 7.0f},
      {"T", "A", 0.1f, 1.0f}, {"%T", "A", 10.0f, 1.0f}, {"%T", "A", 0.0f, 9.0f},
      {"A", "T", 1.0f, 0.1f}, {"A", "%T", 1.0f, 10.0f}, {"%T", "T", 50.0f, 0.5f},
  };
  for (const auto& c : cases) {
    AgilentMosaic a;
    a.Tile(0, 0, 2, 2, [&](int, int, int) { return c.in; });
    WriteBytes(a.dir / "s.hdr", AgilentHdr(1000, 1002));
    ASSERT_TRUE(a.Run(Choice(16, 5.5f, c.raw, c.conv)).Ran);
    auto spe = ReadFloatFile(a.ws.Mosaic.FPAtiles[0].FPAfileName);
    EXPECT_NEAR(spe[1 * 16 + 1], c.out, 1e-5) << c.raw << " -> " << c.conv << " of " << c.in;
    EXPECT_EQ(spe[5], 0.0f);  // outside the file's 2 x 2 pixels
  }
}

TEST(AgilentConversion, RefusesBeforeWritingAnything) {
  {  // pixel counts above the chosen FPA size
    AgilentMosaic a;
    a.Tile(0, 0, 1, 16, [](int, int, int) { return 1.0f; });
    a.Tile(0, 1, 1, 32, [](int, int, int) { return 1.0f; });
    WriteBytes(a.dir / "s.hdr", AgilentHdr(1000, 1002));
    try {
      a.Run(Choice(16, 5.5f, "A", "A"));
      FAIL();
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("s_0000_0001.dmd"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(AnyFileWithExtension(a.dir, ".spe"));
  }
  {  // a tile shorter than its header says
    AgilentMosaic a;
    a.Tile(0, 0, 2, 16, [](int, int, int) { return 1.0f; });
    a.Tile(1, 0, 2, 16, [](int, int, int) { return 1.0f; });
    std::string cut = ReadBytes(a.files[1]);
    WriteBytes(a.files[1], cut.substr(0, cut.size() - 10));
    WriteBytes(a.dir / "s.hdr", AgilentHdr(1000, 1002));
    EXPECT_THROW(a.Run(Choice(16, 5.5f, "A", "A")), IoError);
    EXPECT_FALSE(AnyFileWithExtension(a.dir, ".spe"));
    EXPECT_FALSE(FileExists(a.dir / "MachineTypeData.ini"));
  }
  {  // no header named like the tiles: the folder's only one is taken and named
    AgilentMosaic a;
    a.Tile(0, 0, 1, 16, [](int, int, int) { return 1.0f; });
    WriteBytes(a.dir / "other.hdr", AgilentHdr(1000, 1002));
    ASSERT_TRUE(a.Run(Choice(16, 5.5f, "A", "A")).Ran);
    ASSERT_EQ(a.host.Messages.size(), 1u);
    EXPECT_NE(a.host.Messages[0].find(a.dir / "other.hdr"), std::string::npos);
  }
  {  // several, none named like the tiles: the message lists them, nothing is asked or written
    AgilentMosaic a;
    a.Tile(0, 0, 1, 16, [](int, int, int) { return 1.0f; });
    WriteBytes(a.dir / "other.hdr", AgilentHdr(1000, 1002));
    WriteBytes(a.dir / "third.hdr", AgilentHdr(1000, 1002));
    try {
      a.Run(Choice(16, 5.5f, "A", "A"));
      FAIL();
    } catch (const ConvertError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("'" + (a.dir / "s.hdr") + "': is not beside the tiles", 0), 0u) << what;
      EXPECT_NE(what.find("'other.hdr', 'third.hdr'"), std::string::npos) << what;
    }
    EXPECT_EQ(a.host.MachineDataAnswers.size(), 1u);  // refused before the window asked
    EXPECT_FALSE(AnyFileWithExtension(a.dir, ".spe"));
  }
}

TEST(AgilentConversion, AbortBetweenTilesLeavesTheFolderAsItWas) {
  AgilentMosaic a;
  for (int m = 0; m < 3; ++m) a.Tile(m, 0, 2, 16, [](int, int, int) { return 1.0f; });
  WriteBytes(a.dir / "s.hdr", AgilentHdr(1000, 1002));
  // Calls: before tile 0, 2 bands, after tile 0, before tile 1, first band of tile 1.
  a.host.OnProcessEvents = [&](int call) {
    if (call == 5) a.ws.Process.AbortProcess = true;
  };
  EXPECT_FALSE(a.Run(Choice(16, 5.5f, "A", "A")).Ran);
  EXPECT_FALSE(AnyFileWithExtension(a.dir, ".spe"));
  EXPECT_FALSE(AnyFileWithExtension(a.dir, ".wno"));
  EXPECT_FALSE(FileExists(a.dir / "MachineTypeData.ini"));
}

}  // namespace
}  // namespace pelora
