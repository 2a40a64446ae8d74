// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/NoiseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BinaryIO.h"
#include "support/TestHost.h"
#include "tiles/Derivatives.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"
#include "tiles/TileFixture.h"

namespace pelora {
namespace {

using test::TempDir;

TEST(NoiseAnalysis, TheWindowNeverStartsAtTheFirstBand) {
  std::vector<float> w;
  for (int b = 0; b < 80; ++b) w.push_back(2100.f + 2.f * b);
  auto win = ComputeNoiseWindow(w, {2100, 2210});
  EXPECT_EQ(win.s, 1);   // 2102, not the first band 2100
  EXPECT_EQ(win.n, 55);  // 2102 ... 2210
  EXPECT_EQ(win.X.front(), 2102.f);
  EXPECT_EQ(win.X.back(), 2210.f);
  w.insert(w.begin(), 2098.f);
  win = ComputeNoiseWindow(w, {2100, 2210});
  EXPECT_EQ(win.s, 1);
  EXPECT_EQ(win.X.front(), 2100.f);
  EXPECT_EQ(win.n, 56);
  EXPECT_THROW(ComputeNoiseWindow({2000, 2100, 2102, 2300}, {2100, 2210}), RangeError);
  EXPECT_THROW(ComputeNoiseWindow({1000, 1002, 1004}, {2100, 2210}), RangeError);
}

// An FPA 128 workspace: wavenumbers 2000 + 20 b, 25 bands (2000 ... 2480).
Workspace Cube128(const std::function<float(int, int, int)>& value) {
  Workspace ws;
  SetFPAsize(ws.Mosaic, 128);
  const int bands = 25;
  ws.Tile.CubeSPE.Resize(128, bands);
  for (int b = 0; b < bands; ++b) {
    ws.Mosaic.WaveNo.push_back(2000.f + 20.f * b);
    for (int i = 0; i < 128; ++i)
      for (int j = 0; j < 128; ++j) ws.Tile.CubeSPE.At(b, i, j) = value(b, i, j);
  }
  ws.Mosaic.nWaveNo = bands;
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
  return ws;
}

// Residual standard deviation of a straight-line fit, in double precision.
double Residual(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (std::size_t t = 0; t < x.size(); ++t) mx += x[t] / n, my += y[t] / n;
  double sxx = 0, syy = 0, sxy = 0;
  for (std::size_t t = 0; t < x.size(); ++t) {
    sxx += (x[t] - mx) * (x[t] - mx);
    syy += (y[t] - my) * (y[t] - my);
    sxy += (x[t] - mx) * (y[t] - my);
  }
  return std::sqrt((syy - sxy * sxy / sxx) / (n - 2));
}

float Spectrum(int b, int i, int j) {
  const float nu = 2000.f + 20.f * b;
  if (i == 0 && j == 0) return 3.f + 0.01f * nu;  // a straight line
  if (i == 3 && j == 4)
    return b == 15 ? 100.f : (b == 0 ? 5.f : 1.f);  // peak at 2300 inside the CO2 band
  if (i == 5 && j == 6) return -1.f - b;            // all below 0
  return ((b + i + j) % 2 ? 1.f : -1.f) * 0.5f + 0.002f * nu;
}

TEST(NoiseAnalysis, PlanesOfNoiseAndMaxima) {
  for (bool second : {true, false}) {
    Workspace ws = Cube128(Spectrum);
    ws.User.Settings.Include2ndDerivative = second;
    ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
    auto win = ComputeNoiseWindow(ws.Mosaic.WaveNo, ws.User.Settings.NoiseBoundaries);
    EXPECT_EQ(win.s, 5);  // 2100
    EXPECT_EQ(win.n, 6);  // 2100 ... 2200
    NoiseRecord rec = NoisePlanes(ws.User.Settings, ws.Mosaic, ws.Tile, win);
    ASSERT_EQ(rec.planes.size(), 6 * NoiseRecord::kPlane);

    EXPECT_NEAR(rec.At(0, 0, 0), 0.f, 1e-5);
    std::vector<double> x, y, d1;
    for (int t = 0; t < 6; ++t) {
      x.push_back(ws.Mosaic.WaveNo[5 + t]);
      y.push_back(ws.Tile.CubeSPE.At(5 + t, 7, 9));
      d1.push_back(ws.Tile.CubeSP1.At(5 + t, 7, 9));
    }
    EXPECT_NEAR(rec.At(0, 7, 9), Residual(x, y), 1e-5);
    EXPECT_NEAR(rec.At(1, 7, 9), Residual(x, d1), 1e-6);
    if (second)
      EXPECT_GT(rec.At(2, 7, 9), 0.f);
    else
      EXPECT_EQ(rec.At(2, 7, 9), 0.f);

    // The peak at 2300 lies in the CO2 band: the largest value outside it is taken.
    EXPECT_EQ(rec.At(3, 3, 4), 5.f);
    EXPECT_EQ(rec.At(3, 5, 6), 0.f);                           // maxima never fall below 0
    EXPECT_NEAR(rec.At(3, 0, 0), 3.f + 0.01f * 2480.f, 1e-4);  // above the CO2 band again
    EXPECT_NEAR(rec.At(4, 0, 0), 0.01f, 1e-4);                 // single-precision window means
    if (!second) {
      EXPECT_EQ(rec.At(5, 3, 4), 0.f);
    }
  }
}

// A straight line is noise 0 whatever the rounding; a value that is not finite is
// bad data and ends the analysis with the pixel named, never a plane of made-up zeros.
TEST(NoiseAnalysis, BadValuesEndWithTheirPixelNamed) {
  Workspace ws = Cube128([](int b, int i, int j) {
    if (i == 7 && j == 9 && b == 6) return std::numeric_limits<float>::infinity();
    return 0.1f + 3.7e-4f * (2000.f + 20.f * b) + 0.001f * i;
  });
  ws.User.Settings.Include2ndDerivative = false;
  ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
  auto win = ComputeNoiseWindow(ws.Mosaic.WaveNo, ws.User.Settings.NoiseBoundaries);
  try {
    NoisePlanes(ws.User.Settings, ws.Mosaic, ws.Tile, win);
    ADD_FAILURE() << "no error";
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("spectrum at pixel [7,9]"), std::string::npos) << e.what();
  }
  ws.Tile.CubeSPE.At(6, 7, 9) = 0.1f + 3.7e-4f * 2120.f + 0.007f;
  ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
  NoiseRecord rec = NoisePlanes(ws.User.Settings, ws.Mosaic, ws.Tile, win);
  for (int i : {0, 7, 127}) EXPECT_NEAR(rec.At(0, i, 9), 0.f, 1e-6f);
}

TEST(NoiseAnalysis, OtherFpaSizesStopBeforeAnyFileIsWritten) {
  TempDir dir;
  std::string spe = dir / "t_xy_0000_0000.spe";
  test::WriteTile(spe, 64, 30, [](int b, int, int) { return static_cast<float>(b); });
  test::WriteMachineIni(dir / "MachineTypeData.ini", 64);
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  TestHost host;
  ASSERT_TRUE(
      LoadConvertedMosaic(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, {spe}));
  try {
    CreateNoiseAnalysisClick(ws.User, ws.Mosaic, ws.Tile, ws.Process, host);
    FAIL();
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("FPA size 128 only; this mosaic has FPA size 64"),
              std::string::npos);
  }
  EXPECT_FALSE(FileExists(dir / "t_xy_0000_0000.noi"));
  EXPECT_FALSE(ws.Tile.NoiseAvailable);
}

TEST(NoiseAnalysis, WritesEveryTileAndShowsTheSignalToNoiseMap) {
  TempDir dir;
  auto value = [](int b, int i, int j) {
    return 0.01f * b + ((b * 7 + i * 3 + j) % 5) * 0.001f * (1 + i % 3);
  };
  std::vector<std::string> tiles = {dir / "t_xy_0000_0000.spe", dir / "t_xy_0001_0000.spe"};
  for (const auto& t : tiles) test::WriteTile(t, 128, 20, value);
  test::WriteMachineIni(dir / "MachineTypeData.ini", 128);
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  ws.User.Settings.NoiseBoundaries = {1004, 1030};
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
  TestHost host;
  ASSERT_TRUE(
      LoadConvertedMosaic(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, tiles));

  // Before the analysis the map is refused with the message.
  auto none = CollectNoiseMap(ws.Mosaic, ws.Tile, host);
  EXPECT_FALSE(none.Complete);
  EXPECT_EQ(host.Messages.back(), "Please first create the noise analysis");

  // "Abort process" pressed during the first tile: the second is never written, and the
  // analysis is not taken for done.
  host.OnProcessEvents = [&](int) {
    if (FileExists(ChangeExtension(tiles[0], "noi"))) ws.Process.AbortProcess = true;
  };
  EXPECT_FALSE(CreateNoiseAnalysisClick(ws.User, ws.Mosaic, ws.Tile, ws.Process, host));
  host.OnProcessEvents = nullptr;
  EXPECT_FALSE(ws.Tile.NoiseAvailable);
  EXPECT_FALSE(FileExists(ChangeExtension(tiles[1], "noi")));
  EXPECT_EQ(host.States.back(),
            "Noise analysis aborted after 1 of 2 tiles; run it again to have it for the map");

  host.States.clear();
  EXPECT_TRUE(CreateNoiseAnalysisClick(ws.User, ws.Mosaic, ws.Tile, ws.Process, host));
  EXPECT_TRUE(ws.Tile.NoiseAvailable);
  // One state per tile, counted from 1.
  for (const char* state : {"Noise analysis of tile 1 of 2", "Noise analysis of tile 2 of 2"})
    EXPECT_NE(std::find(host.States.begin(), host.States.end(), state), host.States.end()) << state;
  for (const auto& t : tiles) EXPECT_EQ(FileSize(ChangeExtension(t, "noi")), NoiseRecord::kBytes);

  NoiseRecord rec;
  ReadNoiseFile(ChangeExtension(tiles[1], "noi"), rec);
  auto shown = CollectNoiseMap(ws.Mosaic, ws.Tile, host);
  ASSERT_TRUE(shown.Complete);
  ASSERT_EQ(shown.Points.size(), 2 * NoiseRecord::kPlane);
  const auto& p = shown.Points[NoiseRecord::kPlane + 5 * 128 + 7];  // tile 1, i 5, j 7
  const int iZero = ws.Mosaic.FPAtiles[1].iZero, jZero = ws.Mosaic.FPAtiles[1].jZero;
  EXPECT_FLOAT_EQ(p.X, (iZero + 5) * 5.5f);
  EXPECT_FLOAT_EQ(p.Z, (jZero + 7) * 5.5f);
  ASSERT_GT(rec.At(1, 5, 7), 0.f);
  EXPECT_FLOAT_EQ(p.Value, std::sqrt(rec.At(4, 5, 7) / rec.At(1, 5, 7)));
  auto map = SignalToNoiseMap(ws.Mosaic);
  EXPECT_FLOAT_EQ(map.At(iZero + 5, jZero + 7), p.Value);

  // With the noise files in place, every tile read at size 128 fills NoiseData.
  ASSERT_TRUE(LoadConvertedTile(ws.Mosaic, ws.Tile, host, tiles[1]));
  EXPECT_EQ(ws.Tile.NoiseData.At(1, 5, 7), rec.At(1, 5, 7));
}

}  // namespace
}  // namespace pelora
