// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "AnalysisFixture.h"
#include "PlainCorrelation.h"
#include "analysis/CorrelationEngine.h"
#include "analysis/MatchSpectra.h"
#include "support/ScopedState.h"
#include "tiles/Derivatives.h"

namespace pelora {
namespace {

using test::Grid;
using test::MosaicFixture;

// A mosaic of two tiles on a grid across the CO2 band, three references on their
// own grids (one narrower than the map), and pixels that are noisy multiples of
// them with an offset, plus flat and masked pixels.
struct FastPathFixture {
  // Holds the workspace, host and pixel function that the tests below share. The function assigned
  // to it in the constructor keeps a pointer into this same object, so a copied fixture would
  // still read the library of the one it was copied from.
  MosaicFixture fx;
  explicit FastPathFixture(int fpa, bool second) {
    fx.Mosaic(fpa, {{0, 0}, {1, 1}}, Grid(1800.f, 7.7f, 180));  // 1800 ... 3178
    fx.ws.User.Settings.Include2ndDerivative = second;
    fx.ws.Library.ProbWeights = {{{1, 2, 3}, {3, 2, 1}}};
    for (int r = 0; r < 3; ++r) {
      // The third reference covers 2000 to 2900 in 181 points, the other two 1700 to 3300 in 321.
      // The map reaches past the third at both ends, so some of its bands have no counterpart
      // there.
      const float first = r == 2 ? 2000.f : 1700.f;
      const float last = r == 2 ? 2900.f : 3300.f;
      const int n = static_cast<int>((last - first) / 5) + 1;
      RefSpecType& ref = fx.AddReference(
          std::string(1, static_cast<char>('A' + r)), Grid(first, 5.f, n), [r](int k, int l) {
            // Adding r shifts the argument for each reference, so the three get different shapes.
            // Layer 0 alone also carries a constant of 1.5.
            const double t = k * 0.05 + r;
            return static_cast<float>(std::sin(t * (l + 1)) + 0.3 * std::cos(3.1 * t + l) +
                                      (l == 0 ? 1.5 : 0));
          });
      // The first limit moves with the reference, 2600, 2500 and 2400 against a common 2100, so
      // the three do not correlate over the same bands.
      MosaicFixture::SetRange(ref, 0, 2600.f - 100.f * r, 2100.f);
      MosaicFixture::SetRange(ref, 1, r == 1 ? 0.f : 3100.f, 2700.f);
    }
    fx.ws.Library.RefSpecChecked = {true, true, true};
    // Matching has to come before any tile is loaded: the pixel function below reads w by the band
    // index k of the tile, not by the index of the reference's own grid.
    MatchTilesAndRefSpectra(fx.ws.User.Format, fx.ws.Mosaic, fx.ws.Library);
    // Zero in the overview map marks a masked pixel. With fpa = 16 this masks (0, 0), (5, 3), (10,
    // 6) and (15, 9), all within the first fpa rows and columns of the map.
    for (int i = 0; i < fpa; i += 5) fx.ws.Mosaic.OverviewMap(i, (i * 7) % fpa) = 0.f;
    // The pointer goes to the vector and not to its elements, so it stays valid if the elements
    // are reallocated, as long as the fixture itself lives.
    const auto* refs = &fx.ws.Library.RefSpec;
    fx.Pixel = [refs, fpa](std::size_t h, int d, int k, int i, int j) {
      const int p = i * fpa + j;
      if (p % 97 == 5) return 0.42f;  // flat
      // The tile number enters the choice, so the same pixel position follows another reference on
      // the next tile.
      const int r = (p + static_cast<int>(h)) % 3;
      // The factor runs from -1.2 to 2.3 and is negative for remainders 0 to 3, for example 3 *
      // 0.35 - 1.2 = -0.15. These pixels exercise the negative-slope suppression.
      const float scale = (p % 11) * 0.35f - 1.2f;  // some negative slopes
      const float noise = 0.05f * static_cast<float>(std::sin(k * 1.91 + p * 0.77 + d));
      // Only layer 0 gets the offset, since a constant vanishes in a derivative.
      return scale * (*refs)[r].w[k][d] + noise + (d == 0 ? 0.8f + 0.01f * (p % 13) : 0.f);
    };
  }
};

struct FastCase {
  int fpa;
  bool second;
};

// Compares the engine with a plain reference loop on the same loaded tile, within a tolerance,
// because the two need not round alike.
class FastPathMatchesPlainLoop : public ::testing::TestWithParam<FastCase> {};

TEST_P(FastPathMatchesPlainLoop, OnEveryTile) {
  FastPathFixture f(GetParam().fpa, GetParam().second);
  Workspace& ws = f.fx.ws;
  const AnalysisPlan plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
  // The loops below index three references without further checks, so a plan of another size must
  // stop the test here.
  ASSERT_EQ(plan.Refs.size(), 3u);
  auto loader = f.fx.Loader();
  // Declared outside the tile loop, so the second tile is scored into a buffer that still holds
  // the first one's results; leftovers would show up as differences.
  TileScores fast;
  double worstR = 0, worstS = 0;
  int compared = 0;
  for (std::size_t h = 0; h < ws.Mosaic.FPAtiles.size(); ++h) {
    ASSERT_TRUE(loader(ws, f.fx.host, h));
    CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[h], plan,
                  fast);
    const auto plain = test::PlainCorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library,
                                                ws.Mosaic.FPAtiles[h]);
    ASSERT_EQ(plain.size(), 3u);
    const std::size_t pixels = static_cast<std::size_t>(ws.Mosaic.FPAsize) * ws.Mosaic.FPAsize;
    for (std::size_t s = 0; s < 3; ++s)
      for (std::size_t p = 0; p < pixels; ++p) {
        // The engine's scores lie flat, all pixels of one reference after another, while the plain
        // loop returns one array per reference. With 256 pixels, pixel 10 of reference 2 is entry
        // 2 * 256 + 10 = 522.
        const ProbabilityType& a = fast[s * pixels + p];
        const ProbabilityType& b = plain[s][p];
        for (int m = 0; m < 2; ++m)
          for (int d = 0; d < 3; ++d) {
            worstR = std::max(worstR, std::abs(double(a.rPearson[m][d]) - b.rPearson[m][d]));
            worstS = std::max(worstS, std::abs(double(a.Slope[m][d]) - b.Slope[m][d]));
            // Counts correlations that are not zero in the plain result, so that two all-zero
            // results cannot pass as agreement.
            compared += b.rPearson[m][d] != 0;
          }
        // Stops at the first bad pixel and names it, whereas the r and slope errors are gathered
        // as maxima and reported once at the end.
        ASSERT_NEAR(a.meanProb, b.meanProb, 1e-5) << "ref " << s << " pixel " << p;
      }
  }
  EXPECT_LE(worstR, 1e-5);
  EXPECT_LE(worstS, 1e-5);
  EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(Fpa, FastPathMatchesPlainLoop,
                         ::testing::Values(FastCase{16, true}, FastCase{32, true},
                                           FastCase{64, false}, FastCase{128, true}),
                         [](const auto& c) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique, so the case {64, false} becomes
                           // Fpa64Without2nd.
                           std::string name = "Fpa";
                           name += std::to_string(c.param.fpa);
                           name += c.param.second ? "With2nd" : "Without2nd";
                           return name;
                         });

// Every kernel of the engine (band sums, cross sums, slope and r^2, the derivatives
// computed in the blocks) on both settings of the negative-slope suppression, on a tile
// whose references have ranges of one and of two parts around the CO2 band, with its
// derivatives from the cubes and computed in the blocks: each instruction set gives the
// baseline's bytes. A set the processor lacks is skipped by name.
struct KernelCase {
  CorrelationKernel Kernel;
  const char* Name;
};

class SameBytesOnEveryInstructionSet : public ::testing::TestWithParam<KernelCase> {};

TEST_P(SameBytesOnEveryInstructionSet, AsTheBaseline) {
  const CorrelationKernel kernel = GetParam().Kernel;
  if (!CorrelationKernelSupported(kernel))
    GTEST_SKIP() << "this processor does not run " << GetParam().Name;
  FastPathFixture f(128, true);
  Workspace& ws = f.fx.ws;
  // One plan serves all four combinations, although the suppression setting changes afterwards;
  // that setting reaches the engine through the settings passed to each CorrelateTile call.
  const AnalysisPlan plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
  for (bool pending : {false, true})
    for (bool suppress : {true, false}) {
      SCOPED_TRACE(std::string(pending ? "derivatives in the blocks" : "derivative cubes") +
                   (suppress ? ", suppressed" : ", not suppressed"));
      ASSERT_TRUE(f.fx.Loader()(ws, f.fx.host, 0));
      // Set after the load, so the loader cannot overwrite it. Kernels are compared only within
      // one derivative source: the fixture makes its derivative layers independently of the
      // spectra, so the two sources need not agree with each other.
      ws.Tile.DerivativesPending = pending;
      ws.User.Settings.SuppressNegativeCorrelation = suppress;
      TileScores baseline;
      CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[0], plan,
                    baseline, CorrelationKernel::Baseline);
      int negativeScored = 0;
      // Finds entries that keep a positive r despite a negative slope. There must be some without
      // suppression and none with it, which proves that the setting really changes the path taken.
      for (const ProbabilityType& e : baseline)
        negativeScored += e.Slope[0][0] < 0 && e.rPearson[0][0] > 0;
      EXPECT_EQ(negativeScored > 0, !suppress);
      TileScores wide;
      CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[0], plan,
                    wide, kernel);
      // The sizes must agree first, or memcmp could read past the end of the shorter buffer.
      ASSERT_EQ(wide.size(), baseline.size());
      EXPECT_EQ(
          std::memcmp(wide.data(), baseline.data(), baseline.size() * sizeof(ProbabilityType)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FastPath, SameBytesOnEveryInstructionSet,
                         ::testing::Values(KernelCase{CorrelationKernel::Avx2, "AVX2"},
                                           KernelCase{CorrelationKernel::Avx512, "AVX-512"},
                                           KernelCase{CorrelationKernel::Best, "Best"}),
                         [](const auto& c) {
                           // The hyphen in "AVX-512" is fine in the skip message but not in a test
                           // name, so it is removed and gives AVX512.
                           std::string name = c.param.Name;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// The benchmark's block in cache gives the bytes a tile of the same pixels gives.
TEST(FastPath, ResidentBlockGivesTheTilesScores) {
  FastPathFixture f(128, true);
  Workspace& ws = f.fx.ws;
  const AnalysisPlan plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
  ASSERT_TRUE(f.fx.Loader()(ws, f.fx.host, 0));
  // The block below carries spectra only, so the tile must also compute its derivatives from the
  // spectra for the bytes to be comparable.
  ws.Tile.DerivativesPending = true;
  TileScores tile;
  CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[0], plan,
                tile);
  const int bands = ws.Tile.CubeSPE.Bands();
  const std::size_t pixels = ws.Tile.CubeSPE.BandSize();
  // Starts three blocks into the tile, so a wrong start offset would not go unnoticed as it could
  // at pixel 0.
  const std::size_t first = 3 * kCorrelationBlockPixels;
  std::vector<float> block(static_cast<std::size_t>(bands) * kCorrelationBlockPixels);
  // Both buffers store band after band, but a band is a whole tile long in the cube and one block
  // long here. The copy therefore takes the same run of pixels from each band and closes the gaps.
  for (int b = 0; b < bands; ++b)
    std::memcpy(block.data() + static_cast<std::size_t>(b) * kCorrelationBlockPixels,
                ws.Tile.CubeSPE.Data() + b * pixels + first,
                kCorrelationBlockPixels * sizeof(float));
  const ResidentCorrelation resident(ws.User.Settings, ws.Mosaic, ws.Library, plan);
  EXPECT_GT(resident.FlopsPerPixel(), 1000);
  TileScores scores;
  resident.Run(block, 2, scores);
  ASSERT_EQ(scores.size(), plan.Refs.size() * kCorrelationBlockPixels);
  int compared = 0;
  for (std::size_t s = 0; s < plan.Refs.size(); ++s)
    for (std::size_t p = 0; p < kCorrelationBlockPixels; ++p) {
      const TileType& t = ws.Mosaic.FPAtiles[0];
      // Turns the flat pixel number into map coordinates. With a tile size of 128, pixel 300 is
      // row 2, column 44, counted from the tile's corner.
      const int i = t.iZero + static_cast<int>((first + p) / ws.Mosaic.FPAsize);
      const int j = t.jZero + static_cast<int>((first + p) % ws.Mosaic.FPAsize);
      if (!(ws.Mosaic.OverviewMap(i, j) > 0)) continue;  // masked in the tile, not in the block
      ++compared;
      EXPECT_EQ(std::memcmp(&scores[s * kCorrelationBlockPixels + p], &tile[s * pixels + first + p],
                            sizeof(ProbabilityType)),
                0)
          << "ref " << s << " pixel " << p;
    }
  // The count covers all references and guards against a mask that would skip nearly every
  // comparison.
  EXPECT_GT(compared, 300);
}

TEST(FastPath, SameBytesWhateverTheThreadCount) {
  FastPathFixture f(64, true);
  Workspace& ws = f.fx.ws;
  const AnalysisPlan plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
  ASSERT_TRUE(f.fx.Loader()(ws, f.fx.host, 1));
  std::vector<TileScores> runs;
  {
    test::ScopedThreadCount count;
    for (int threads : {1, 3, 8}) {
      count.Set(threads);
      // Each thread count writes to a fresh buffer, and the single-threaded run comes first
      // because it is the one the others are compared with.
      runs.emplace_back();
      CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[1], plan,
                    runs.back());
    }
  }
  for (std::size_t r = 1; r < runs.size(); ++r) {
    ASSERT_EQ(runs[r].size(), runs[0].size());
    EXPECT_EQ(std::memcmp(runs[r].data(), runs[0].data(), runs[0].size() * sizeof(ProbabilityType)),
              0);
  }
}

// An analysis without derivative files computes the derivatives a block of pixels at a
// time inside the correlation: the scores are those of the derivative cubes, byte for
// byte, with and without the second derivative and whatever the thread count.
TEST(FastPath, DerivativesOfEachBlockGiveTheCubesScores) {
  test::ScopedThreadCount count;
  for (bool second : {true, false}) {
    FastPathFixture f(32, second);
    Workspace& ws = f.fx.ws;
    const AnalysisPlan plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
    ASSERT_TRUE(f.fx.Loader()(ws, f.fx.host, 0));
    ws.Mosaic.nWaveNo = static_cast<std::uint16_t>(ws.Tile.CubeSPE.Bands());
    // Replaces the fixture's independently made derivative layers with derivatives of the loaded
    // spectra. Without this the blocks, which start from the spectra, could not reproduce the
    // scores. The band count is set beforehand because the mosaic is one of the inputs.
    ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
    TileScores cubes;
    CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[0], plan,
                  cubes);
    for (int threads : {1, 5}) {
      count.Set(threads);
      ws.Tile.CubeSP1.Clear();  // not to be read
      ws.Tile.CubeSP2.Clear();
      // Repeated for each thread count together with the clearing, so each run starts from the
      // same state: spectra present, derivative cubes empty.
      ws.Tile.DerivativesPending = true;
      TileScores blocks;
      CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, ws.Mosaic.FPAtiles[0], plan,
                    blocks);
      ASSERT_EQ(blocks.size(), cubes.size());
      EXPECT_EQ(std::memcmp(blocks.data(), cubes.data(), cubes.size() * sizeof(ProbabilityType)), 0)
          << "second " << second << ", " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace pelora
