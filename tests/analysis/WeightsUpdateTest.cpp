// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WeightsUpdate.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"

namespace pelora {
namespace {

using test::Grid;
using test::MosaicFixture;

float RefValue(int k, int l) {
  return static_cast<float>(std::sin(k * 0.2 * (l + 1)) + (l == 0 ? 1 : 0));
}

struct Reweight : ::testing::Test {
  MosaicFixture fx;
  void SetUp() override {
    fx.Mosaic(16, {{0, 0}, {1, 0}}, Grid(1000.f, 10.f, 60));
    fx.ws.User.DefaultsFileName = fx.dir / "UserDefault.usd";
    for (int r = 0; r < 2; ++r)
      MosaicFixture::SetRange(fx.AddReference("R", fx.ws.Mosaic.WaveNo, RefValue), 0, 1500, 1050);
    fx.Pixel = [](std::size_t h, int d, int k, int i, int j) {
      return RefValue(k, d) + 0.2f * static_cast<float>(std::sin(k * 1.7 + i * 0.3 + j + h + d));
    };
    ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({false, true})).Completed);
  }
};

TEST_F(Reweight, NewScoresFromStoredValuesWithOtherBytesUnchanged) {
  test::WriteBytes(fx.ws.Analysis.ProbFiles[0], "untouched");
  const std::string before = test::ReadBytes(fx.ws.Analysis.ProbFiles[1]);
  int saves = 0;
  ASSERT_TRUE(
      UpdateWeights(fx.ws, fx.host, {{{"1", "1", "0"}, {"1", "1", "0"}}}, [&](Workspace&, Host&) {
        ++saves;
        return true;
      }));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(fx.ws.User.Settings.PearsonsCorrelationWeights[0][0], 1);
  EXPECT_EQ(fx.ws.User.Settings.PearsonsCorrelationWeights[2][1], 0);
  EXPECT_TRUE(FileExists(fx.ws.User.DefaultsFileName));
  const std::string after = test::ReadBytes(fx.ws.Analysis.ProbFiles[1]);
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (std::size_t e = 0; e < after.size() / 52; ++e) {
    EXPECT_EQ(after.compare(e * 52, 48, before, e * 52, 48), 0) << e;
    const auto p = DecodeProbability(reinterpret_cast<const std::uint8_t*>(after.data()) + e * 52);
    EXPECT_NEAR(p.meanProb, (p.rPearson[0][0] + p.rPearson[0][1]) / 2, 1e-6);
    changed += after.compare(e * 52 + 48, 4, before, e * 52 + 48, 4) != 0;
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(test::ReadBytes(fx.ws.Analysis.ProbFiles[0]), "untouched");
}

TEST_F(Reweight, AllWeightsZeroGivesZeroAndCancelledSaveChangesNothing) {
  const std::string before = test::ReadBytes(fx.ws.Analysis.ProbFiles[1]);
  const WeightsGrid zero{{{"0", "0", "0"}, {"0", "0", "0"}}};
  EXPECT_FALSE(UpdateWeights(fx.ws, fx.host, zero, [](Workspace&, Host&) { return false; }));
  EXPECT_EQ(test::ReadBytes(fx.ws.Analysis.ProbFiles[1]), before);
  ASSERT_TRUE(UpdateWeights(fx.ws, fx.host, zero, nullptr));
  const auto bytes = ReadWholeFile(fx.ws.Analysis.ProbFiles[1]);
  for (std::size_t e = 0; e < bytes.size() / 52; ++e)
    EXPECT_EQ(DecodeProbability(bytes.data() + e * 52).meanProb, 0.f);
}

TEST_F(Reweight, BadCellOrShortFileStopsWithTheFileUnchanged) {
  const std::string before = test::ReadBytes(fx.ws.Analysis.ProbFiles[1]);
  int saves = 0;
  auto save = [&](Workspace&, Host&) { return ++saves > 0; };
  EXPECT_THROW(UpdateWeights(fx.ws, fx.host, {{{"1", "1", "x"}, {"1", "1", "0"}}}, save),
               ConvertError);
  EXPECT_EQ(saves, 0);
  test::WriteBytes(fx.ws.Analysis.ProbFiles[1], before.substr(0, 13312));
  try {
    UpdateWeights(fx.ws, fx.host, {{{"1", "1", "0"}, {"1", "1", "0"}}}, save);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Prob1.prp"), std::string::npos);
  }
  EXPECT_EQ(test::ReadBytes(fx.ws.Analysis.ProbFiles[1]), before.substr(0, 13312));
}

}  // namespace
}  // namespace pelora
