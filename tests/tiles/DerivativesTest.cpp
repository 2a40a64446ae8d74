// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/Derivatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "support/ScopedState.h"
#include "support/TestHost.h"
#include "tiles/PlainDerivative.h"
#include "tiles/TileFixture.h"

namespace pelora {
namespace {

using test::TempDir;

using test::PlainDerivative;

TEST(Derivatives, SinglePrecisionWindowMeansShapeTheResult) {
  const std::vector<float> x{1000, 1002, 1004, 1006};
  const float y[] = {1, 3, 7, 13};
  float out[4];
  DerivativeOfSeries(x.data(), y, 4, 3, out);
  EXPECT_NEAR(out[0], 1.49997, 5e-6);
  EXPECT_NEAR(out[1], 1.49997, 5e-6);
  EXPECT_NEAR(out[2], 2.50006, 5e-6);
  EXPECT_NEAR(out[3], 2.50006, 5e-6);
  EXPECT_EQ(out[0], out[1]);

  SpectralCube in, sp1;
  in.Resize(16, 4);
  for (int b = 0; b < 4; ++b) in.At(b, 5, 9) = y[b];
  DerivativeOfCube(x, 3, in, sp1);
  for (int b = 0; b < 4; ++b) EXPECT_EQ(sp1.At(b, 5, 9), out[b]) << b;
}

TEST(Derivatives, StraightLineGivesItsSlopeEverywhere) {
  Workspace ws;
  SetFPAsize(ws.Mosaic, 16);
  const int bands = 40;
  ws.Mosaic.nWaveNo = bands;
  for (int b = 0; b < bands; ++b) ws.Mosaic.WaveNo.push_back(900.0f + 3.857f * b);
  ws.Tile.CubeSPE.Resize(16, bands);
  for (int b = 0; b < bands; ++b)
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j)
        ws.Tile.CubeSPE.At(b, i, j) = 0.2f + 0.001f * (i - j) * ws.Mosaic.WaveNo[b];
  // The Single window means cost some 1e-5 of the slope for wavenumbers near 1000.
  for (int width : {3, 9, 21}) {
    SCOPED_TRACE(width);
    ws.User.Settings.WidthOfArrayToCreateDerivatives = static_cast<std::uint8_t>(width);
    ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
    ASSERT_EQ(ws.Tile.CubeSP1.Bands(), bands);
    ASSERT_EQ(ws.Tile.CubeSP2.Bands(), bands);
    for (int b : {0, 1, bands / 2, bands - 1}) {
      EXPECT_NEAR(ws.Tile.CubeSP1.At(b, 7, 2), 0.005, 5e-5);
      EXPECT_NEAR(ws.Tile.CubeSP1.At(b, 2, 7), -0.005, 5e-5);
      EXPECT_NEAR(ws.Tile.CubeSP2.At(b, 7, 2), 0.0, 2e-5);
    }
  }
}

TEST(Derivatives, FewerBandsThanTheWindowGiveZeros) {
  Workspace ws;
  SetFPAsize(ws.Mosaic, 16);
  ws.Mosaic.nWaveNo = 8;
  for (int b = 0; b < 8; ++b) ws.Mosaic.WaveNo.push_back(1000.0f + b);
  ws.Tile.CubeSPE.Resize(16, 8);
  for (int b = 0; b < 8; ++b) ws.Tile.CubeSPE.At(b, 0, 0) = static_cast<float>(b * b);
  // What an earlier tile left in the derivative cubes must not survive.
  ws.Tile.CubeSP1.Resize(16, 8);
  ws.Tile.CubeSP1.At(3, 0, 0) = 42;
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 9;
  ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
  ASSERT_EQ(ws.Tile.CubeSP1.Bands(), 8);
  ASSERT_EQ(ws.Tile.CubeSP2.Bands(), 8);
  for (std::size_t k = 0; k < ws.Tile.CubeSP1.Size(); ++k) {
    ASSERT_EQ(ws.Tile.CubeSP1.Data()[k], 0.0f);
    ASSERT_EQ(ws.Tile.CubeSP2.Data()[k], 0.0f);
  }
  float out[2] = {5, 5};
  const float x[] = {1, 2}, y[] = {1, 2};
  DerivativeOfSeries(x, y, 2, 3, out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
}

TEST(Derivatives, EvenOrOutOfRangeWidthsAreRejected) {
  for (int w : {0, 1, 2, 8, 10, 100, 101}) EXPECT_THROW(CheckDerivativeWidth(w), RangeError) << w;
  for (int w : {3, 9, 99}) EXPECT_NO_THROW(CheckDerivativeWidth(w)) << w;
  Workspace ws;
  SetFPAsize(ws.Mosaic, 16);
  ws.Mosaic.nWaveNo = 20;
  ws.Mosaic.WaveNo.assign(20, 1.0f);
  ws.Tile.CubeSPE.Resize(16, 20);
  ws.User.Settings.WidthOfArrayToCreateDerivatives = 8;
  try {
    ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
    ADD_FAILURE();
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("8"), std::string::npos);
  }
}

// Spectra as a tile holds them: a sloping baseline and a few bands of 0.01 to 2
// absorbance, some narrow, some broad, with a little noise, on `bands` wavenumbers
// from `first` in steps of `step` (negative for the usual high-to-low order).
struct Spectra {
  std::vector<float> x;
  SpectralCube cube;
};

Spectra AbsorbanceSpectra(int edge, int bands, float first, float step, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0, 1);
  std::normal_distribution<float> noise(0, 0.002f);
  Spectra s;
  for (int b = 0; b < bands; ++b) s.x.push_back(first + step * b);
  s.cube.Resize(edge, bands);
  const std::size_t pixels = s.cube.BandSize();
  for (std::size_t k = 0; k < pixels; ++k) {
    const float base = 0.01f + 0.05f * u(rng), tilt = 2e-5f * u(rng);
    struct Peak {
      float centre, width, height;
    };
    std::vector<Peak> peaks;
    for (int n = 0; n < 6; ++n)
      peaks.push_back(
          {s.x.front() + (s.x.back() - s.x.front()) * u(rng), 3 + 40 * u(rng), 1.9f * u(rng)});
    for (int b = 0; b < bands; ++b) {
      float v = base + tilt * std::abs(s.x[b] - s.x.back()) + noise(rng);
      for (const Peak& p : peaks) {
        const float z = (s.x[b] - p.centre) / p.width;
        v += p.height * std::exp(-0.5f * z * z);
      }
      s.cube.Data()[static_cast<std::size_t>(b) * pixels + k] = std::max(v, 0.01f);
    }
  }
  return s;
}

// Per pixel, the largest difference from the plain loop over the largest value of the
// plain loop's derivative of that pixel; not-a-number in both is no difference. Bands
// for which skip(band, pixel) holds are left out.
double WorstDeviation(const SpectralCube& fast, const SpectralCube& plain,
                      const std::function<bool(int, std::size_t)>& skip = {}) {
  const std::size_t pixels = plain.BandSize();
  double worst = 0;
  for (std::size_t k = 0; k < pixels; ++k) {
    double scale = 0, diff = 0;
    for (int b = 0; b < plain.Bands(); ++b) {
      if (skip && skip(b, k)) continue;
      const double f = fast.Band(b)[k], p = plain.Band(b)[k];
      scale = std::max(scale, std::abs(p));
      if (f != p && !(std::isnan(f) && std::isnan(p)))
        diff = std::max(diff, std::isnan(f - p) ? INFINITY : std::abs(f - p));
    }
    if (diff > 0) worst = std::max(worst, scale > 0 ? diff / scale : INFINITY);
  }
  return worst;
}

// The fast path slides the window sums from band to band where the plain loop sums each
// window afresh. The sum of y is exact either way, so the Single means agree; the sum
// of x*y drifts from the plain loop's by some rounding steps of Double. On these
// spectra that changes one value in a few thousand by a few units in the last place;
// measured against the pixel's largest derivative the worst is 1e-9, and 9e-8 with an
// offset of 1000 and width 99, where the offset's own Single mean costs far more. The
// bound leaves room for that; a wrong band or weight in the sums shows at 1e-3 and up.
constexpr double kDeviation = 1e-6;

TEST(Derivatives, FastPathAgreesWithThePlainLoop) {
  struct Case {
    const char* name;
    int bands;
    float first, step, offset;
  };
  const Case cases[] = {
      {"absorbance, 4000 to 700", 712, 4000, -3300.0f / 711, 0},
      {"absorbance 8 apart, low to high", 420, 700, 7.9f, 0},
      {"a large offset", 712, 4000, -3300.0f / 711, 1000},
      {"negative values", 712, 4000, -3300.0f / 711, -1.2f},
  };
  for (const Case& c : cases)
    for (int width : {3, 9, 99}) {
      SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
      Spectra s = AbsorbanceSpectra(16, c.bands, c.first, c.step, 11);
      for (std::size_t k = 0; k < s.cube.Size(); ++k) s.cube.Data()[k] += c.offset;
      SpectralCube plain1, plain2, sp1, sp2;
      PlainDerivative(s.x, s.cube, width, plain1);
      PlainDerivative(s.x, plain1, width, plain2);
      DerivativeOfCube(s.x, width, s.cube, sp1);
      DerivativeOfCube(s.x, width, plain1, sp2);
      const double d1 = WorstDeviation(sp1, plain1), d2 = WorstDeviation(sp2, plain2);
      EXPECT_LE(d1, kDeviation);
      EXPECT_LE(d2, kDeviation);
    }
}

TEST(Derivatives, FastPathGivesTheSameBytesForAnyThreadCountAndKernel) {
  test::ScopedThreadCount count;
  // Edge 45: blocks of pixels cut differently for each number of threads, the last one
  // short. Bands from the window's own width up, and many; a few values that stop
  // the sums from sliding.
  for (int width : {3, 9, 99})
    for (int bands : {width, width + 1, width + 2, 2 * width + 5, 400}) {
      SCOPED_TRACE("width " + std::to_string(width) + ", bands " + std::to_string(bands));
      Spectra s = AbsorbanceSpectra(45, bands, 3998.7f, -7.7143f, 7);
      s.cube.At(bands / 2, 3, 4) = NAN;
      s.cube.At(bands - 1, 30, 40) = 1e30f;
      SpectralCube plain1, expected1, expected2;
      PlainDerivative(s.x, s.cube, width, plain1);
      count.Set(1);
      DerivativeOfCube(s.x, width, s.cube, expected1, DerivativeKernel::Baseline);
      DerivativeOfCube(s.x, width, expected1, expected2, DerivativeKernel::Baseline);
      EXPECT_LE(WorstDeviation(expected1, plain1), kDeviation);
      for (int threads : {1, 2, 3, 7})
        for (DerivativeKernel kernel : {DerivativeKernel::Best, DerivativeKernel::Baseline,
                                        DerivativeKernel::Avx2, DerivativeKernel::Avx512}) {
          if (!DerivativeKernelSupported(kernel)) continue;
          SCOPED_TRACE(std::to_string(threads) + " threads, kernel " +
                       std::to_string(static_cast<int>(kernel)));
          count.Set(threads);
          SpectralCube sp1, sp2;
          DerivativeOfCube(s.x, width, s.cube, sp1, kernel);
          DerivativeOfCube(s.x, width, sp1, sp2, kernel);
          ASSERT_EQ(sp1.Size(), expected1.Size());
          ASSERT_EQ(std::memcmp(sp1.Data(), expected1.Data(), sp1.Size() * sizeof(float)), 0);
          ASSERT_EQ(std::memcmp(sp2.Data(), expected2.Data(), sp2.Size() * sizeof(float)), 0);
        }
    }
}

// A slid sum would carry a not-a-number, an infinity or the lost digits of a spike
// into every later window of the pixel; the plain loop confines each to the windows
// that hold it.
TEST(Derivatives, ABadValueSpoilsOnlyTheWindowsThatHoldIt) {
  const int bands = 160, width = 9, h = 4;
  const Spectra clean = AbsorbanceSpectra(16, bands, 4000, -4.64f, 3);
  struct Bad {
    int band, i, j;
    float value;
  };
  const Bad bad[] = {{20, 3, 0, NAN},   {40, 3, 1, INFINITY},        {60, 3, 2, -INFINITY},
                     {80, 3, 3, 1e30f}, {100, 3, 4, 3e9f},           {120, 3, 5, 1e-30f},
                     {0, 5, 5, NAN},    {bands - 1, 5, 6, INFINITY}, {30, 9, 9, 1e30f},
                     {36, 9, 9, NAN}};
  SpectralCube cube = clean.cube;
  for (const Bad& v : bad) cube.At(v.band, v.i, v.j) = v.value;
  // A band's derivative comes from the window around its centre; the edges' from the
  // nearest centre's.
  auto holdsBad = [&](int b, std::size_t k) {
    const int centre = std::clamp(b, h, bands - h - 1);
    for (const Bad& v : bad)
      if (k == static_cast<std::size_t>(v.i * 16 + v.j) && std::abs(centre - v.band) <= h)
        return true;
    return false;
  };
  SpectralCube plainBad, plainClean, sp1;
  PlainDerivative(clean.x, cube, width, plainBad);
  PlainDerivative(clean.x, clean.cube, width, plainClean);
  DerivativeOfCube(clean.x, width, cube, sp1);
  EXPECT_LE(WorstDeviation(sp1, plainClean, holdsBad), kDeviation);
  // Where the plain loop gives not-a-number, so does the fast path.
  for (int b = 0; b < bands; ++b)
    for (std::size_t k = 0; k < sp1.BandSize(); ++k)
      ASSERT_EQ(std::isnan(sp1.Band(b)[k]), std::isnan(plainBad.Band(b)[k])) << b << " " << k;
  EXPECT_TRUE(std::isnan(sp1.At(20 + h, 3, 0)));
}

TEST(Derivatives, CreateFilesWritesSp1AndOnlyOnRequestSp2) {
  TempDir dir;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    Workspace ws;
    SetFPAsize(ws.Mosaic, 16);
    ws.User.Settings.Include2ndDerivative = second;
    ws.User.Settings.WidthOfArrayToCreateDerivatives = 3;
    for (int m : {1, 2}) {
      std::string spe =
          dir / ("s" + std::to_string(second) + "_xy_000" + std::to_string(m) + "_0001.spe");
      test::WriteTile(spe, 16, 5, [m](int b, int, int) { return static_cast<float>(m * b); });
      TileType t;
      t.FPAfileName = spe;
      ws.Mosaic.FPAtiles.push_back(t);
    }
    TestHost host;
    WriteDerivativeFiles(ws.User.Settings, ws.Mosaic, ws.Tile, host);
    EXPECT_FALSE(host.Busy);
    for (int m : {0, 1}) {
      const std::string& spe = ws.Mosaic.FPAtiles[m].FPAfileName;
      std::string sp1 = test::ReadBytes(ChangeExtension(spe, "sp1"));
      ASSERT_EQ(sp1.size(), 5u * 1024);
      float v;
      std::memcpy(&v, sp1.data() + 2 * 1024, 4);
      EXPECT_NEAR(v, (m + 1) * 0.5, 1e-4);  // slope m per band, bands 2 cm^-1 apart
      EXPECT_EQ(FileExists(ChangeExtension(spe, "sp2")), second);
    }
  }
}

}  // namespace
}  // namespace pelora
