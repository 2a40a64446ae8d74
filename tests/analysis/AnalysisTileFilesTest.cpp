// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "analysis/CorrelationAnalysis.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "tiles/TileFiles.h"

namespace pelora {
namespace {

using test::Grid;
using test::MosaicFixture;

float RefValue(int k, int l) {
  return static_cast<float>(std::sin(k * 0.3 + l) + 0.2 * std::cos(k * 0.11 * (l + 2)));
}

// Tile files on disk: raw = 2 ref + 1, and derivative files of 3 and 4 times the
// reference's derivatives, so the slopes show which cubes were used.
struct TileFilesFixture : ::testing::Test {
  MosaicFixture fx;
  void SetUp() override {
    fx.Mosaic(16, {{0, 0}, {1, 0}}, Grid(1000.f, 10.f, 40));
    MosaicFixture::SetRange(fx.AddReference("R", fx.ws.Mosaic.WaveNo, RefValue), 0, 1350, 1020);
    for (const TileType& tile : fx.ws.Mosaic.FPAtiles) {
      SpectralCube cube;
      for (int d = 0; d < 3; ++d) {
        cube.Resize(16, 40);
        for (int k = 0; k < 40; ++k)
          for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
              cube.At(k, i, j) = d == 0 ? 2 * RefValue(k, 0) + 1 : (d + 2) * RefValue(k, d);
        WriteBandRecords(ChangeExtensionForTest(tile.FPAfileName, d), cube, 40);
      }
      WriteWaveNumbers(ChangeExtensionForTest(tile.FPAfileName, 3), fx.ws.Mosaic.WaveNo, 40);
    }
  }
  static std::string ChangeExtensionForTest(const std::string& spe, int which) {
    const char* ext[4] = {".spe", ".sp1", ".sp2", ".wno"};
    return spe.substr(0, spe.size() - 4) + ext[which];
  }
  AnalysisRequest Request() {
    auto r = fx.Request({true});
    r.LoadTile = LoadAnalysisTile;
    return r;
  }
};

TEST_F(TileFilesFixture, DerivativeFilesAreReadWhenPresent) {
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, Request()).Completed);
  EXPECT_TRUE(fx.ws.Tile.DerivFilesFound);
  EXPECT_EQ(fx.ws.Mosaic.nFPAtile, 1u);
  const auto bytes = ReadWholeFile(fx.ws.Analysis.ProbFiles[0]);
  ASSERT_EQ(bytes.size(), 2 * 13312u);
  const ProbabilityType p = DecodeProbability(bytes.data() + 13312 + 52 * 17);
  EXPECT_NEAR(p.Slope[0][0], 2.0, 1e-5);
  EXPECT_NEAR(p.Slope[0][1], 3.0, 1e-5);
  EXPECT_NEAR(p.Slope[0][2], 4.0, 1e-5);
  EXPECT_NEAR(p.rPearson[0][2], 1.0, 1e-6);
}

TEST_F(TileFilesFixture, TileWithOtherWavenumbersStopsTheAnalysis) {
  auto grid = fx.ws.Mosaic.WaveNo;
  grid[5] += 1.f;
  WriteWaveNumbers(ChangeExtensionForTest(fx.ws.Mosaic.FPAtiles[1].FPAfileName, 3), grid, 40);
  try {
    AnalyzeTiles(fx.ws, fx.host, Request());
    FAIL();
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("a_xy_0001_0000.spe"), std::string::npos);
  }
}

}  // namespace
}  // namespace pelora
