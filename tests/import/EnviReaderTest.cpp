// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/EnviReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "import/ConvertMosaics.h"
#include "import/ImportFixture.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

using namespace test;

std::string WaveList(const std::vector<double>& w) {
  std::string s;
  for (std::size_t k = 0; k < w.size(); ++k) s += (k ? "," : "") + std::to_string(w[k]);
  return s;
}

std::vector<std::string> HeaderLines(int samples, int lines, int bands,
                                     const std::string& interleave, const std::vector<double>& w,
                                     const std::string& extra = "") {
  std::string text = "ENVI\r\nsamples = " + std::to_string(samples) +
                     "\r\nlines = " + std::to_string(lines) +
                     "\r\nbands = " + std::to_string(bands) +
                     "\r\ndefault bands = {1,2,3}\r\ninterleave = " + interleave +
                     "\r\npixel size = {0.0000055, 0.0000055}\r\nwavelength units = cm-1\r\n" +
                     "wavelength = {" + WaveList(w) + "}\r\n" + extra;
  return SplitLines(text);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::vector<double> Ramp(int n, double first = 1000, double step = 2) {
  std::vector<double> w;
  for (int k = 0; k < n; ++k) w.push_back(first + k * step);
  return w;
}

TEST(EnviHeader, RealHeader) {
  auto h = ParseEnviHeader(ReadTextLines(RealData("envi/CA small UF.hdr")), "CA small UF.hdr");
  ASSERT_EQ(h.Problem, EnviProblem::None);
  EXPECT_EQ(h.Samples, 16);
  EXPECT_EQ(h.Lines, 13);
  EXPECT_EQ(h.Bands, 427);
  EXPECT_EQ(h.Interleave, "bip");
  EXPECT_DOUBLE_EQ(h.PixelSize, 0.000025);
  ASSERT_EQ(h.WaveLengths.size(), 427u);
  EXPECT_DOUBLE_EQ(h.WaveLengths.front(), 717.42);
  EXPECT_DOUBLE_EQ(h.WaveLengths.back(), 4003.67);
  auto grid = BuildEnviGrid(h.WaveLengths);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Points(), 427);
  EXPECT_TRUE(grid->Gaps.empty());
}

TEST(EnviHeader, EachMissingKeyItsProblem) {
  auto base = HeaderLines(4, 3, 2, "bsq", {1000, 1002});
  struct Case {
    std::string drop;  // the line that starts so is removed
    EnviProblem problem;
  } cases[] = {
      {"samples", EnviProblem::NoSamples},
      {"lines", EnviProblem::NoLines},
      {"bands", EnviProblem::NoBands},
      {"interleave", EnviProblem::NoInterleave},
      {"wavelength =", EnviProblem::NoWavelength},
      {"", EnviProblem::None},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    for (const auto& l : base)
      if (c.drop.empty() || l.rfind(c.drop, 0) != 0) lines.push_back(l);
    EXPECT_EQ(ParseEnviHeader(lines, "h.hdr").Problem, c.problem) << c.drop;
  }
  // "default bands" is not "bands", and "wavelength units" is not the list.
  auto h = ParseEnviHeader(base, "h.hdr");
  EXPECT_EQ(h.Bands, 2);
  EXPECT_EQ(h.WaveLengths.size(), 2u);

  struct Bad {
    std::vector<std::string> lines;
    EnviProblem problem;
  } bad[] = {
      {{"samples = x", "lines = 3"}, EnviProblem::NoSamples},
      {{"samples = 4", "lines = 3", "bands = 2", "interleave = bsq", "wavelength = {1000,abc}"},
       EnviProblem::BadWavelength},
      {{"samples = 4", "lines = 3", "bands = 3", "interleave = bsq", "wavelength = {1000,1002}"},
       EnviProblem::BadWavelength},
      {{"samples = 4", "lines = 3", "bands = 2", "interleave = bsq", "wavelength = {1000,1002"},
       EnviProblem::BadWavelength},
  };
  for (const auto& b : bad) EXPECT_EQ(ParseEnviHeader(b.lines, "h.hdr").Problem, b.problem);
  // A list over several lines, as instruments write it, is read whole.
  auto multi = ParseEnviHeader({"samples = 4", "lines = 3", "bands = 2", "interleave = bsq",
                                "wavelength = {", " 1000.5,", " 1002.5", "}"},
                               "h.hdr");
  ASSERT_EQ(multi.Problem, EnviProblem::None);
  EXPECT_EQ(multi.WaveLengths, (std::vector<double>{1000.5, 1002.5}));
  auto floatsOnly = base;
  floatsOnly.push_back("data type = 2");
  EXPECT_THROW(ParseEnviHeader(floatsOnly, "h.hdr"), ConvertError);
}

TEST(EnviHeader, AProblemNamesTheFileAndTheLineThatHoldsIt) {
  const std::vector<std::string> good = {"samples = 4", "lines = 3", "bands = 2",
                                         "interleave = bsq", "wavelength = {1000,1002}"};
  struct Case {
    std::size_t line;  // the line replaced
    std::string text;
    EnviProblem problem;
    std::string detail;
  } cases[] = {
      {0, "samples = -4", EnviProblem::NoSamples, "line 1: '-4' is not a whole number"},
      {1, "lines = 0", EnviProblem::NoLines, "line 2: '0' is not a whole number"},
      {2, "bands = two", EnviProblem::NoBands, "line 3: 'two' is not a whole number"},
      {4, "wavelength = {1000,nan}", EnviProblem::BadWavelength,
       "line 5: wavelength 2 'nan' is not a finite number"},
      {4, "wavelength = {inf,1002}", EnviProblem::BadWavelength,
       "line 5: wavelength 1 'inf' is not a finite number"},
      {4, "wavelength = {1000,1002,1004}", EnviProblem::BadWavelength,
       "line 5: 3 wavelengths where bands is 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = good;
    lines[c.line] = c.text;
    auto h = ParseEnviHeader(lines, "h.hdr");
    EXPECT_EQ(h.Problem, c.problem);
    EXPECT_EQ(h.Detail.rfind(c.detail, 0), 0u) << h.Detail;
    EXPECT_EQ(EnviHeaderMessage(h, "/d/h.hdr"),
              "'/d/h.hdr': " + EnviMessage(c.problem) + " (" + h.Detail + ")");
  }
  // A pixel size that is no size is an error of its own; 0 counts as not given.
  for (const char* size : {"{nan, nan}", "{-0.0000055, 0.0000055}", "{inf}"}) {
    auto lines = good;
    lines.push_back(std::string("pixel size = ") + size);
    try {
      ParseEnviHeader(lines, "h.hdr");
      ADD_FAILURE() << size;
    } catch (const RangeError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("'h.hdr': line 6 (pixel size): ", 0), 0u) << e.what();
    }
  }
  auto zero = good;
  zero.push_back("pixel size = {0, 0}");
  EXPECT_EQ(ParseEnviHeader(zero, "h.hdr").PixelSize, 0);
}

TEST(EnviHeader, RegionPosition) {
  EXPECT_EQ(ParseEnviRegionPosition({"x", "RegionG[120_-45][7]"}, "h.hdr"),
            (std::pair<int, int>(120, -45)));
  EXPECT_FALSE(ParseEnviRegionPosition({"samples = 4"}, "h.hdr"));
  EXPECT_THROW(ParseEnviRegionPosition({"regiong[1.5_2][0]"}, "h.hdr"), ConvertError);
}

TEST(EnviGrid, GapsAndRefusals) {
  auto plain = BuildEnviGrid(Ramp(5));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Points(), 5);
  EXPECT_DOUBLE_EQ(plain->Step, 2);

  auto gap = BuildEnviGrid({1000, 1002, 1004, 1010, 1012});
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->BandOfPoint, (std::vector<int>{0, 1, 2, -1, -1, 3, 4}));
  ASSERT_EQ(gap->Gaps.size(), 1u);
  EXPECT_EQ(gap->Gaps[0], (std::pair<int, int>(3, 5)));

  EXPECT_FALSE(BuildEnviGrid({1012, 1010, 1008}));  // descending
  EXPECT_FALSE(BuildEnviGrid({1000}));
  EXPECT_FALSE(BuildEnviGrid({-4, -2, 0}));
  EXPECT_FALSE(BuildEnviGrid({1, 2, 1e9}));  // a gap beyond what a tile can hold
}

TEST(EnviPlacement, RegionsByStagePosition) {
  std::vector<ENVImosaicType> r(3);
  r[0].xZero = 500, r[0].yZero = 0;
  r[1].xZero = 100, r[1].yZero = 0;
  r[2].xZero = 100, r[2].yZero = 40;
  int w = 0, h = 0;
  PlaceEnviRegions(r, 10, 6, w, h);
  EXPECT_EQ(r[1].iZero, 0);
  EXPECT_EQ(r[0].iZero, 11);  // one empty column between
  EXPECT_EQ(r[0].iEnd, 21);
  EXPECT_EQ(r[2].jZero, 7);
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 13);
}

struct EnviFixture {
  TempDir dir;
  Workspace ws;
  TestHost host;
  EnviFixture() { PrepareWorkspace(ws, dir); }
  // value(s, l, b) for column s, row l and band b, written in the interleave.
  std::string Pair(const std::string& name, int samples, int lines, const std::vector<double>& w,
                   const std::string& interleave, const std::function<float(int, int, int)>& value,
                   const std::string& extra = "") {
    const int bands = static_cast<int>(w.size());
    WriteBytes(dir / (name + ".hdr"),
               Joined(HeaderLines(samples, lines, bands, interleave, w, extra)));
    std::string bytes;
    if (interleave == "bsq") {
      for (int b = 0; b < bands; ++b)
        for (int l = 0; l < lines; ++l)
          for (int s = 0; s < samples; ++s) Put(bytes, value(s, l, b));
    } else if (interleave == "bil") {
      for (int l = 0; l < lines; ++l)
        for (int b = 0; b < bands; ++b)
          for (int s = 0; s < samples; ++s) Put(bytes, value(s, l, b));
    } else {
      for (int l = 0; l < lines; ++l)
        for (int s = 0; s < samples; ++s)
          for (int b = 0; b < bands; ++b) Put(bytes, value(s, l, b));
    }
    WriteBytes(dir / (name + ".dat"), bytes);
    return dir / name;
  }
  ConvertOutcome Run(const std::vector<std::string>& files, const MachineDataChoice& choice) {
    host.MachineDataAnswers.push_back(choice);
    return ConvertMosaicFiles(ws, host, ConvertFormat::Envi, files);
  }
};

float Value(int s, int l, int b) {
  return static_cast<float>(s + 1000 * l) + 0.25f * b;
}

TEST(EnviConversion, OneRegionCutIntoTilesInEveryInterleave) {
  for (const std::string il : {"bsq", "bil", "bip"}) {
    EnviFixture f;
    std::string base = f.Pair("img", 100, 60, Ramp(3), il, Value);
    ASSERT_TRUE(f.Run({base + ".hdr", base + ".dat"}, Choice(32, 5.5f, "A", "A")).Ran) << il;
    ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), 8u) << il;  // 4 x 2
    EXPECT_EQ(f.ws.Mosaic.MosaicMaxM, 0);
    EXPECT_EQ(FileNameOf(f.ws.Mosaic.FPAtiles[5].FPAfileName), "img_xy_0001_0001.spe");
    // Tile (3, 1): columns 96..127, rows 32..63; the image ends at column 100 and row 60.
    auto spe = ReadFloatFile(f.dir / "img_xy_0003_0001.spe");
    ASSERT_EQ(spe.size(), 3u * 32 * 32);
    auto at = [&](int b, int i, int j) {
      return spe[static_cast<std::size_t>(b) * 1024 + i * 32 + j];
    };
    EXPECT_EQ(at(2, 3, 27), Value(99, 59, 2)) << il;
    EXPECT_EQ(at(1, 0, 0), Value(96, 32, 1)) << il;
    EXPECT_EQ(at(0, 4, 0), 0.0f) << il;   // column 100
    EXPECT_EQ(at(0, 0, 28), 0.0f) << il;  // row 60
    auto wno = ReadFloatFile(f.dir / "img_xy_0003_0001.wno");
    EXPECT_EQ(wno, (std::vector<float>{1000, 1002, 1004}));
  }
}

TEST(EnviConversion, GapFilledByStraightLines) {
  EnviFixture f;
  // Listed 1000, 1002, 1004, 1010, 1012: two filled points between band 2 and band 3.
  std::string base = f.Pair("g", 2, 2, {1000, 1002, 1004, 1010, 1012}, "bsq",
                            [](int s, int, int b) { return static_cast<float>(10 * b + s); });
  ASSERT_TRUE(f.Run({base + ".hdr", base + ".dat"}, Choice(16, 5.5f, "A", "A")).Ran);
  auto spe = ReadFloatFile(f.dir / "g_xy_0000_0000.spe");
  ASSERT_EQ(spe.size(), 7u * 256);
  std::vector<float> pixel10;  // column 1, row 0
  for (int g = 0; g < 7; ++g)
    pixel10.push_back(spe[static_cast<std::size_t>(g) * 256 + 1 * 16 + 0]);
  const float expected[] = {1, 11, 21, 21 + 10.0f / 3, 21 + 20.0f / 3, 31, 41};
  for (int g = 0; g < 7; ++g)
    EXPECT_NEAR(pixel10[static_cast<std::size_t>(g)], expected[g], 1e-5) << g;
  EXPECT_EQ(ReadFloatFile(f.dir / "g_xy_0000_0000.wno"),
            (std::vector<float>{1000, 1002, 1004, 1006, 1008, 1010, 1012}));
}

TEST(EnviConversion, TwoRegionsSideBySideAndModes) {
  EnviFixture f;
  std::string a = f.Pair(
      "a", 10, 5, Ramp(2), "bip", [](int, int, int) { return 0.0f; }, "regiong[100_0][0]\r\n");
  std::string b = f.Pair(
      "b", 10, 5, Ramp(2), "bip", [](int, int, int) { return 0.1f; }, "regiong[900_0][0]\r\n");
  ASSERT_TRUE(
      f.Run({a + ".hdr", b + ".dat", b + ".hdr", a + ".dat"}, Choice(32, 5.5f, "T", "A")).Ran);
  ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), 1u);
  auto spe = ReadFloatFile(f.dir / "a_xy_0000_0000.spe");
  // Transmittance 0 becomes 7 (the guarded logarithm); 0.1 becomes 1 from column 11 on.
  EXPECT_NEAR(spe[0 * 32 + 0], 7.0f, 1e-5);
  EXPECT_NEAR(spe[11 * 32 + 0], 1.0f, 1e-5);
  EXPECT_EQ(spe[10 * 32 + 0], 0.0f);  // the empty column between them
  EXPECT_EQ(
      ReadBytes(f.dir / "MachineTypeData.ini"),
      "Machine=Unknown ENVI\r\nFPAsize=32\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=T\r\n"
      "SpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\nMeasuredImagePixels=21 x "
      "5\r\nMosaicName=a\r\nBands=2\r\n");
}

// Every region is read with the first header's layout: one that differs is refused, naming it,
// before anything is written.
TEST(EnviConversion, RegionsOfAnotherLayoutAreRefused) {
  EnviFixture f;
  std::string a = f.Pair(
      "a", 10, 5, Ramp(2), "bip", [](int, int, int) { return 0.0f; }, "regiong[100_0][0]\r\n");
  std::string b = f.Pair(
      "b", 11, 5, Ramp(2), "bip", [](int, int, int) { return 0.1f; }, "regiong[900_0][0]\r\n");
  try {
    f.Run({a + ".hdr", a + ".dat", b + ".hdr", b + ".dat"}, Choice(32, 5.5f, "A", "A"));
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("'" + b + ".hdr': describes 11 x 5 pixels", 0), 0u)
        << e.what();
  }
  EXPECT_FALSE(FileExists(f.dir / "MachineTypeData.ini"));
}

TEST(EnviConversion, HeaderOffsetAndByteOrderOfTheHeader) {
  EnviFixture f;
  std::string base =
      f.Pair("o", 2, 2, Ramp(2), "bsq", Value, "header offset = 8\r\nbyte order = 1\r\n");
  std::string data = ReadBytes(base + ".dat");
  for (std::size_t k = 0; k + 4 <= data.size(); k += 4)
    std::swap(data[k], data[k + 3]), std::swap(data[k + 1], data[k + 2]);
  WriteBytes(base + ".dat", "12345678" + data);
  ASSERT_TRUE(f.Run({base + ".hdr", base + ".dat"}, Choice(16, 1, "A", "A")).Ran);
  auto spe = ReadFloatFile(f.dir / "o_xy_0000_0000.spe");
  EXPECT_EQ(spe[1 * 256 + 1 * 16 + 1], Value(1, 1, 1));
}

TEST(EnviConversion, RefusalsWriteNothing) {
  struct Case {
    std::string name;
    std::function<std::vector<std::string>(EnviFixture&)> files;
    std::string message;
    std::string file;  // named in the message
  } cases[] = {
      {"odd count",
       [](EnviFixture& f) {
         return std::vector<std::string>{f.Pair("a", 2, 2, Ramp(2), "bsq", Value) + ".hdr"};
       },
       EnviMessage(EnviProblem::HeaderCount), "a.hdr"},
      {"no partner",
       [](EnviFixture& f) {
         std::string a = f.Pair("a", 2, 2, Ramp(2), "bsq", Value);
         std::string b = f.Pair("b", 2, 2, Ramp(2), "bsq", Value);
         return std::vector<std::string>{a + ".hdr", b + ".hdr", a + ".dat", f.dir / "c.dat"};
       },
       EnviMessage(EnviProblem::NoDataFile), "b.hdr"},
      {"descending",
       [](EnviFixture& f) {
         std::string a = f.Pair("a", 2, 2, {1002, 1000}, "bsq", Value);
         return std::vector<std::string>{a + ".hdr", a + ".dat"};
       },
       "The ENVI file does not contain the wavelength data in the right format wavelength and the "
       "data can hence not "
       "be loaded",
       "a.hdr"},
  };
  for (const auto& c : cases) {
    EnviFixture f;
    auto files = c.files(f);
    // Each is the same kind of error as every other malformed header, never a message.
    EXPECT_THAT([&] { f.Run(files, Choice(16, 5.5f, "A", "A")); },
                testing::ThrowsMessage<ConvertError>(testing::AllOf(
                    testing::HasSubstr(c.message), testing::HasSubstr(f.dir / c.file))))
        << c.name;
    EXPECT_THAT(f.host.Messages, testing::Not(testing::Contains(testing::HasSubstr(c.message))))
        << c.name;
    EXPECT_FALSE(AnyFileWithExtension(f.dir, ".spe")) << c.name;
  }
  // A data file shorter than its header says: an error naming it, before any tile.
  EnviFixture f;
  std::string a = f.Pair("a", 40, 2, Ramp(2), "bip", Value);
  std::string data = ReadBytes(a + ".dat");
  WriteBytes(a + ".dat", data.substr(0, data.size() - 4));
  try {
    f.Run({a + ".hdr", a + ".dat"}, Choice(16, 5.5f, "A", "A"));
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("a.dat"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(AnyFileWithExtension(f.dir, ".spe"));
}

TEST(EnviConversion, RealMapEndToEnd) {
  EnviFixture f;
  std::string hdr = CopyReal(f.dir, "envi/CA small UF.hdr");
  std::string dat = CopyReal(f.dir, "envi/CA small UF.dat");
  ASSERT_TRUE(f.Run({dat, hdr}, Choice(16, 25.0f, "A", "A")).Ran);
  ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), 1u);
  EXPECT_FLOAT_EQ(f.ws.Mosaic.FPAresolution, 25.0f);
  const std::string spe = f.dir / "CA small UF_xy_0000_0000.spe";
  auto values = ReadFloatFile(spe);
  ASSERT_EQ(values.size(), 427u * 256);
  auto raw = ReadFloatFile(RealData("envi/CA small UF.dat"));
  for (int l : {0, 6, 12})
    for (int s : {0, 9, 15})
      for (int b : {0, 200, 426})
        EXPECT_EQ(values[static_cast<std::size_t>(b) * 256 + s * 16 + l],
                  raw[(static_cast<std::size_t>(l) * 16 + s) * 427 + b]);
  EXPECT_EQ(values[0 * 256 + 0 * 16 + 13], 0.0f);  // row 13 lies beyond the 13 lines
  auto wno = ReadFloatFile(ChangeExtension(spe, "wno"));
  ASSERT_EQ(wno.size(), 427u);
  EXPECT_FLOAT_EQ(wno[0], 717.42f);
  EXPECT_NEAR(wno[426], 4003.67f, 0.05);

  Workspace loaded;
  TestHost host;
  PrepareWorkspace(loaded, f.dir);
  ASSERT_TRUE(LoadConvertedMosaic(loaded.User, loaded.Mosaic, loaded.Tile, loaded.Analysis,
                                  loaded.Process, host, {spe}));
  EXPECT_EQ(loaded.Mosaic.nWaveNo, 427);
  EXPECT_EQ(loaded.Mosaic.MachineType, "Unknown ENVI");
  EXPECT_EQ(loaded.Tile.CubeSPE.At(200, 9, 6), raw[(6 * 16 + 9) * 427 + 200]);
}

}  // namespace
}  // namespace pelora
