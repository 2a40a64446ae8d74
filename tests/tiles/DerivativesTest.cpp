#include "tiles/Derivatives.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <random>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/TestHost.h"
#include "tiles/TileFixture.h"

namespace pelora {
namespace {

using test::TempDir;

// The defined computation, step by step, one pixel at a time: the oracle for the fast path.
void PlainDerivative(const std::vector<float>& x, const SpectralCube& in, int n,
                     SpectralCube& out) {
  const int bands = in.Bands();
  const int h = (n - 1) / 2;
  out.Resize(in.Edge(), bands);
  for (int q = h; q <= bands - h - 1; ++q) {
    const int r = q - h;
    double sx = 0, sxx = 0;
    for (int t = 0; t < n; ++t) {
      sx += x[r + t];
      sxx += static_cast<double>(x[r + t]) * x[r + t];
    }
    const float meanX = static_cast<float>(sx / n);
    const float s = static_cast<float>(sxx);
    const double bigSxx = s - n * static_cast<double>(meanX) * meanX;
    const double sumX = n * static_cast<double>(meanX);
    for (int i = 0; i < in.Edge(); ++i)
      for (int j = 0; j < in.Edge(); ++j) {
        double sy = 0, sxy = 0;
        for (int t = 0; t < n; ++t) sy += in.At(r + t, i, j);
        const float meanY = static_cast<float>(sy / n);
        for (int t = 0; t < n; ++t) sxy += static_cast<double>(x[r + t]) * in.At(r + t, i, j);
        const float d = static_cast<float>((sxy - sumX * meanY) / bigSxx);
        out.At(q, i, j) = d;
        if (q == h)
          for (int b = 0; b < h; ++b) out.At(b, i, j) = d;
        if (q == bands - h - 1)
          for (int b = q + 1; b < bands; ++b) out.At(b, i, j) = d;
      }
  }
}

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
  SetFPAsize(ws, 16);
  const int bands = 40;
  ws.nWaveNo = bands;
  for (int b = 0; b < bands; ++b) ws.WaveNo.push_back(900.0f + 3.857f * b);
  ws.CubeSPE.Resize(16, bands);
  for (int b = 0; b < bands; ++b)
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j) ws.CubeSPE.At(b, i, j) = 0.2f + 0.001f * (i - j) * ws.WaveNo[b];
  // The Single window means cost some 1e-5 of the slope for wavenumbers near 1000.
  for (int width : {3, 9, 21}) {
    SCOPED_TRACE(width);
    ws.Settings.WidthOfArrayToCreateDerivatives = static_cast<std::uint8_t>(width);
    ComputeDerivatives(ws);
    ASSERT_EQ(ws.CubeSP1.Bands(), bands);
    ASSERT_EQ(ws.CubeSP2.Bands(), bands);
    for (int b : {0, 1, bands / 2, bands - 1}) {
      EXPECT_NEAR(ws.CubeSP1.At(b, 7, 2), 0.005, 5e-5);
      EXPECT_NEAR(ws.CubeSP1.At(b, 2, 7), -0.005, 5e-5);
      EXPECT_NEAR(ws.CubeSP2.At(b, 7, 2), 0.0, 2e-5);
    }
  }
}

TEST(Derivatives, FewerBandsThanTheWindowGiveZeros) {
  Workspace ws;
  SetFPAsize(ws, 16);
  ws.nWaveNo = 8;
  for (int b = 0; b < 8; ++b) ws.WaveNo.push_back(1000.0f + b);
  ws.CubeSPE.Resize(16, 8);
  for (int b = 0; b < 8; ++b) ws.CubeSPE.At(b, 0, 0) = static_cast<float>(b * b);
  // What an earlier tile left in the derivative cubes must not survive.
  ws.CubeSP1.Resize(16, 8);
  ws.CubeSP1.At(3, 0, 0) = 42;
  ws.Settings.WidthOfArrayToCreateDerivatives = 9;
  ComputeDerivatives(ws);
  ASSERT_EQ(ws.CubeSP1.Bands(), 8);
  ASSERT_EQ(ws.CubeSP2.Bands(), 8);
  for (std::size_t k = 0; k < ws.CubeSP1.Size(); ++k) {
    ASSERT_EQ(ws.CubeSP1.Data()[k], 0.0f);
    ASSERT_EQ(ws.CubeSP2.Data()[k], 0.0f);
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
  SetFPAsize(ws, 16);
  ws.nWaveNo = 20;
  ws.WaveNo.assign(20, 1.0f);
  ws.CubeSPE.Resize(16, 20);
  ws.Settings.WidthOfArrayToCreateDerivatives = 8;
  try {
    ComputeDerivatives(ws);
    ADD_FAILURE();
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("8"), std::string::npos);
  }
}

TEST(Derivatives, FastPathEqualsThePlainLoopForAnyThreadCount) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-1, 1);
  const int bands = 57;
  std::vector<float> x;
  for (int b = 0; b < bands; ++b) x.push_back(3998.7f - 7.7143f * b + 0.01f * noise(rng));
  SpectralCube in;
  in.Resize(32, bands);
  for (std::size_t k = 0; k < in.Size(); ++k) in.Data()[k] = 0.5f + 0.3f * noise(rng);
  const int savedThreads = omp_get_max_threads();
  for (int width : {3, 9, 15}) {
    SpectralCube expected1, expected2;
    PlainDerivative(x, in, width, expected1);
    PlainDerivative(x, expected1, width, expected2);
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::to_string(width) + " / " + std::to_string(threads));
      omp_set_num_threads(threads);
      // Every instruction set the processor runs gives the plain loop's bytes.
      for (DerivativeKernel kernel :
           {DerivativeKernel::Best, DerivativeKernel::Baseline, DerivativeKernel::Avx2}) {
        if (!DerivativeKernelSupported(kernel)) continue;
        SCOPED_TRACE("kernel " + std::to_string(static_cast<int>(kernel)));
        SpectralCube sp1, sp2;
        DerivativeOfCube(x, width, in, sp1, kernel);
        DerivativeOfCube(x, width, sp1, sp2, kernel);
        ASSERT_EQ(sp1.Size(), expected1.Size());
        for (std::size_t k = 0; k < sp1.Size(); ++k) {
          ASSERT_EQ(sp1.Data()[k], expected1.Data()[k]) << k;
          ASSERT_EQ(sp2.Data()[k], expected2.Data()[k]) << k;
        }
      }
    }
  }
  omp_set_num_threads(savedThreads);
}

TEST(Derivatives, CreateFilesWritesSp1AndOnlyOnRequestSp2) {
  TempDir dir;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    Workspace ws;
    SetFPAsize(ws, 16);
    ws.Settings.Include2ndDerivative = second;
    ws.Settings.WidthOfArrayToCreateDerivatives = 3;
    for (int m : {1, 2}) {
      std::string spe =
          dir / ("s" + std::to_string(second) + "_xy_000" + std::to_string(m) + "_0001.spe");
      test::WriteTile(spe, 16, 5, [m](int b, int, int) { return static_cast<float>(m * b); });
      TileType t;
      t.FPAfileName = spe;
      ws.FPAtiles.push_back(t);
    }
    TestHost host;
    TradeSpaceForTime1Click(ws, host);
    EXPECT_FALSE(host.Busy);
    for (int m : {0, 1}) {
      const std::string& spe = ws.FPAtiles[m].FPAfileName;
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
