// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/CorrelationAnalysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "AnalysisFixture.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/LongOperation.h"

namespace pelora {
namespace {

using test::Grid;
using test::MosaicFixture;

// Decoded entries of record `tile` of a probability file.
std::vector<ProbabilityType> ReadRecord(const MosaicState& mosaic, const std::string& path,
                                        std::size_t tile) {
  const auto bytes = ReadWholeFile(path);
  const std::size_t record = ProbRecordBytes(mosaic.FPAsize);
  std::vector<ProbabilityType> entries;
  for (std::size_t e = 0; e < record / kProbabilityRecordSize; ++e)
    entries.push_back(DecodeProbability(bytes.data() + tile * record + e * kProbabilityRecordSize));
  return entries;
}

// A reference of a bump and its two "derivatives" on the map grid 1000 ... 1990 (step 10).
float RefValue(int k, int l) {
  const double t = k / 10.0;
  return static_cast<float>(l == 0   ? std::exp(-(t - 5) * (t - 5))
                            : l == 1 ? std::sin(t)
                                     : std::cos(1.7 * t));
}

struct Correlated : ::testing::Test {
  MosaicFixture fx;
  void SetUp() override {
    fx.Mosaic(16, {{0, 0}}, Grid(1000.f, 10.f, 100));
    RefSpecType& ref = fx.AddReference("Bump", fx.ws.Mosaic.WaveNo, RefValue);
    MosaicFixture::SetRange(ref, 0, 1800.f, 1100.f);
  }
  ProbabilityType Pixel(int i, int j, std::uint32_t ref = 0) {
    return ReadRecord(fx.ws.Mosaic, fx.ws.Analysis.ProbFiles[ref],
                      0)[static_cast<std::size_t>(i) * 16 + j];
  }
};

TEST_F(Correlated, TwiceTheReferencePlusConstantGivesOneAndSlopeTwo) {
  fx.Pixel = [](std::size_t, int d, int k, int, int) { return 2.f * RefValue(k, d) + 0.3f; };
  auto result = AnalyzeTiles(fx.ws, fx.host, fx.Request({true}));
  ASSERT_TRUE(result.Completed);
  const ProbabilityType p = Pixel(3, 7);
  for (int d = 0; d < 3; ++d) {
    EXPECT_NEAR(p.rPearson[0][d], 1.0, 1e-6);
    EXPECT_NEAR(p.Slope[0][d], 2.0, 1e-5);
    EXPECT_EQ(p.rPearson[1][d], 0.f);  // range 2 not analysed
  }
  EXPECT_NEAR(p.meanProb, 1.0, 1e-6);
  EXPECT_TRUE(fx.ws.Analysis.ProbMapLoaded);
  EXPECT_EQ(fx.host.States.back(), "Finished");
}

TEST_F(Correlated, NegativeSlopeSuppressedOnlyWhenAskedAndSlopeKept) {
  fx.Pixel = [](std::size_t, int d, int k, int, int) { return -RefValue(k, d); };
  for (bool suppress : {true, false}) {
    fx.ws.User.Settings.SuppressNegativeCorrelation = suppress;
    ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
    const ProbabilityType p = Pixel(0, 0);
    for (int d = 0; d < 3; ++d) {
      EXPECT_NEAR(p.Slope[0][d], -1.0, 1e-5);
      EXPECT_NEAR(p.rPearson[0][d], suppress ? 0.0 : 1.0, 1e-6) << suppress;
    }
  }
}

TEST_F(Correlated, LargeOffsetKeepsItsPrecision) {
  // Percent transmittance near 95 with features of half a unit: single-precision sums of
  // y^2 would lose the variance to rounding; the analysis still finds r^2 1 and slope 0.5.
  fx.Pixel = [](std::size_t, int d, int k, int, int) {
    return (d == 0 ? 95.f : 0.f) + 0.5f * RefValue(k, d);
  };
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
  const ProbabilityType p = Pixel(6, 9);
  for (int d = 0; d < 3; ++d) {
    EXPECT_NEAR(p.rPearson[0][d], 1.0, 1e-6) << d;
    EXPECT_NEAR(p.Slope[0][d], 0.5, 1e-5) << d;
  }
}

TEST_F(Correlated, FlatAndMaskedPixelsGiveZero) {
  // Pixel (1, 1) is flat at 0.3 in every order, pixel (2, 2) is masked by the overview.
  fx.Pixel = [](std::size_t, int d, int k, int i, int j) {
    if (i == 1 && j == 1) return 0.3f;
    return 0.5f * RefValue(k, d) + 0.01f * static_cast<float>(std::sin(k * 0.37 + i + j));
  };
  fx.ws.Mosaic.OverviewMap(2, 2) = 0.f;
  fx.ws.Mosaic.OverviewMap(2, 3) = -1.f;
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
  for (auto [i, j] : {std::pair{1, 1}, {2, 2}, {2, 3}}) {
    const ProbabilityType p = Pixel(i, j);
    for (int d = 0; d < 3; ++d) {
      EXPECT_EQ(p.rPearson[0][d], 0.f) << i << "," << j;
      EXPECT_EQ(p.Slope[0][d], 0.f) << i << "," << j;
    }
    EXPECT_EQ(p.meanProb, 0.f);
  }
  EXPECT_GT(Pixel(4, 4).rPearson[0][0], 0.9f);
}

TEST_F(Correlated, WeightsWithSecondDerivativeOnAndOff) {
  fx.Pixel = [](std::size_t, int d, int k, int, int) {
    return RefValue(k, d) + (d == 1 ? 0.3f * static_cast<float>(std::sin(k * 1.3)) : 0.f);
  };
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
  ProbabilityType p = Pixel(5, 5);
  ASSERT_LT(p.rPearson[0][1], 0.99f);
  EXPECT_NEAR(p.meanProb, (p.rPearson[0][1] + p.rPearson[0][2]) / 2, 1e-6);

  // Off: the second-derivative weight read earlier still counts while its r^2 is 0.
  fx.ws.User.Settings.Include2ndDerivative = false;
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true}, {{{"0", "1", "7"}, {"0", "1", "7"}}}))
                  .Completed);
  EXPECT_EQ(fx.ws.Library.ProbWeights[0][2], 1.f);  // the cell is not read
  EXPECT_EQ(fx.ws.User.Settings.PearsonsCorrelationWeights[2][0], 7);
  p = Pixel(5, 5);
  EXPECT_EQ(p.rPearson[0][2], 0.f);
  EXPECT_EQ(p.Slope[0][2], 0.f);
  EXPECT_NEAR(p.meanProb, p.rPearson[0][1] / 2, 1e-6);
}

TEST_F(Correlated, EntriesNotAnalysedAreZeroNotTheEarlierReferences) {
  // Reference 0 uses both ranges, reference 1 only the first: its range-2 entries must be 0.
  MosaicFixture::SetRange(fx.ws.Library.RefSpec[0], 1, 1500.f, 1300.f);
  RefSpecType& second = fx.AddReference("Second", fx.ws.Mosaic.WaveNo, RefValue);
  MosaicFixture::SetRange(second, 0, 1800.f, 1100.f);
  fx.ws.User.Settings.Include2ndDerivative = false;
  fx.ws.Library.ProbWeights = {{{0, 0, 9}, {0, 0, 9}}};
  fx.Pixel = [](std::size_t, int d, int k, int, int) { return 2.f * RefValue(k, d) + 1.f; };
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true, true})).Completed);
  const ProbabilityType first = Pixel(0, 0, 0), p = Pixel(0, 0, 1);
  EXPECT_NEAR(first.rPearson[1][0], 1.0, 1e-6);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(p.rPearson[1][d], 0.f);
    EXPECT_EQ(p.Slope[1][d], 0.f);
  }
  EXPECT_EQ(p.rPearson[0][2], 0.f);
}

TEST_F(Correlated, EndsWithTheSelectedReferencesMapLoadedAndTheActiveBox) {
  fx.AddReference("Second", fx.ws.Mosaic.WaveNo, RefValue);
  MosaicFixture::SetRange(fx.ws.Library.RefSpec[1], 0, 1800.f, 1100.f);
  fx.Pixel = [](std::size_t, int d, int k, int i, int) {
    return (i + 1) * RefValue(k, d) + 0.1f * i;
  };
  fx.ws.Mosaic.ActiveMmax = 5;  // stale box of an earlier mosaic
  auto request = fx.Request({true, true});
  request.SelectedRef = 1;
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, request).Completed);
  EXPECT_EQ(fx.ws.Analysis.ProbMapRefSpec, 1u);
  EXPECT_EQ(fx.ws.Mosaic.ActiveMmax, 0);
  const ProbabilityType fromFile = Pixel(4, 2, 1);
  EXPECT_NEAR(fx.ws.Analysis.ProbMap(4, 2).Slope[0][0], 5.0, 1e-5);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(4, 2).meanProb, fromFile.meanProb);
  EXPECT_GT(fromFile.meanProb, 0.99f);
  EXPECT_EQ(fx.host.TimesUsed.size(), 1u);
}

TEST_F(Correlated, WholeRangeUsesOnlyTheFirstRangeOverTheCoveredPoints) {
  // The reference covers 1200 ... 1700 only; the pixel follows it there and is noise elsewhere.
  fx.ws.Library.RefSpec[0] = RefSpecType{};
  fx.ws.Library.RefSpec[0].Heading = "Part";
  for (int k = 20; k <= 70; ++k) {
    fx.ws.Library.RefSpec[0].WaveNoR.push_back(fx.ws.Mosaic.WaveNo[k]);
    fx.ws.Library.RefSpec[0].wR.push_back({RefValue(k, 0), RefValue(k, 1), RefValue(k, 2)});
  }
  fx.ws.Library.RefSpec[0].WaveNoCount = 51;
  MosaicFixture::SetRange(fx.ws.Library.RefSpec[0], 1, 1950.f, 1850.f);
  fx.Pixel = [](std::size_t, int d, int k, int, int) {
    return k >= 20 && k <= 70 ? 3.f * RefValue(k, d) : static_cast<float>(std::sin(k * 2.1));
  };
  auto request = fx.Request({true});
  request.UseWholeRange = true;
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, request).Completed);
  EXPECT_FLOAT_EQ(fx.ws.Library.RefSpec[0].wLow, 1200.f);
  EXPECT_FLOAT_EQ(fx.ws.Library.RefSpec[0].wHigh, 1700.f);
  const ProbabilityType p = Pixel(0, 0);
  EXPECT_NEAR(p.Slope[0][0], 3.0, 1e-5);
  EXPECT_NEAR(p.rPearson[0][0], 1.0, 1e-6);
  EXPECT_EQ(p.rPearson[1][0], 0.f);
}

TEST_F(Correlated, RangeWithoutPointsGivesZero) {
  MosaicFixture::SetRange(fx.ws.Library.RefSpec[0], 0, 5000.f, 4000.f);  // above the grid
  fx.Pixel = [](std::size_t, int d, int k, int, int) { return 2.f * RefValue(k, d); };
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
  const ProbabilityType p = Pixel(0, 0);
  // 4000 lies above the grid: no point is at or above it.
  for (int d = 0; d < 3; ++d) EXPECT_EQ(p.rPearson[0][d], 0.f);
  EXPECT_EQ(p.meanProb, 0.f);
}

struct SizeCase {
  int fpa;
  int tiles;
  std::uintmax_t bytes;
};

class ProbFileSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ProbFileSizes, OneRecordPerTileOnlyForCheckedReferences) {
  const SizeCase c = GetParam();
  MosaicFixture fx;
  std::vector<std::pair<int, int>> tiles;
  for (int t = 0; t < c.tiles; ++t) tiles.push_back({t % 5, t / 5});
  fx.Mosaic(c.fpa, tiles, Grid(1000.f, 10.f, 12));
  for (const char* name : {"Zero", "One"})
    MosaicFixture::SetRange(fx.AddReference(name, fx.ws.Mosaic.WaveNo, RefValue), 0, 1100, 1000);
  fx.Pixel = [](std::size_t h, int d, int k, int i, int j) {
    return RefValue(k, d) * (1 + h) + 0.001f * (i + j);
  };
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({false, true})).Completed);
  ASSERT_EQ(fx.ws.Analysis.ProbFiles.size(), 2u);
  EXPECT_EQ(fx.ws.Analysis.ProbFiles[0], fx.dir.Path() + "Prob0.prp");
  EXPECT_FALSE(FileExists(fx.ws.Analysis.ProbFiles[0]));
  EXPECT_EQ(FileSize(fx.ws.Analysis.ProbFiles[1]), c.bytes);
  EXPECT_EQ(fx.host.ProcessEventsCalls, c.tiles + 1);
}

INSTANTIATE_TEST_SUITE_P(Fpa, ProbFileSizes,
                         ::testing::Values(SizeCase{16, 1, 13312}, SizeCase{32, 20, 20 * 53248},
                                           SizeCase{64, 2, 2 * 212992}, SizeCase{128, 1, 851968}),
                         [](const auto& c) {
                           std::string name = "Fpa";
                           name += std::to_string(c.param.fpa);
                           return name;
                         });

TEST_F(Correlated, NothingCheckedOrBadWeightsWriteNothing) {
  fx.AddReference("Other", fx.ws.Mosaic.WaveNo, RefValue);
  EXPECT_THAT(
      [&] {
        AnalyzeTiles(fx.ws, fx.host, fx.Request({false, false}));
      },
      testing::ThrowsMessage<RefusedError>(
          testing::StrEq("Check those reference spectra you want to analyse for")));
  EXPECT_TRUE(fx.host.Messages.empty());
  for (WeightsGrid bad : {WeightsGrid{{{"0", "1", "1"}, {"0", "1.5", "1"}}},
                          WeightsGrid{{{"0", "256", "1"}, {"0", "1", "1"}}},
                          WeightsGrid{{{"0", "x", "1"}, {"0", "1", "1"}}}})
    EXPECT_THROW(AnalyzeTiles(fx.ws, fx.host, fx.Request({true, true}, bad)), Error);
  EXPECT_EQ(fx.ws.Library.ProbWeights[1][1], 1.f);  // as the good grid left it: "1.5" was not taken
  EXPECT_EQ(fx.LoadCalls, 0);
  EXPECT_FALSE(FileExists(fx.dir.Path() + "Prob0.prp"));
}

TEST_F(Correlated, UnmatchableCheckedReferenceIsLeftOutWithAMessage) {
  fx.AddReference("Far", {5000.f, 5100.f}, RefValue);
  fx.Pixel = [](std::size_t, int d, int k, int, int) { return RefValue(k, d); };
  auto result = AnalyzeTiles(fx.ws, fx.host, fx.Request({true, true}));
  ASSERT_TRUE(result.Completed);
  ASSERT_EQ(result.Unmatched.size(), 1u);
  ASSERT_EQ(fx.host.Messages.size(), 1u);
  EXPECT_NE(fx.host.Messages[0].find("'Far' does not overlap"), std::string::npos);
  EXPECT_EQ(fx.ws.Analysis.AnalysedRefCount, 1);
  EXPECT_FALSE(fx.ws.Library.RefSpecChecked[1]);
  EXPECT_FALSE(FileExists(fx.ws.Analysis.ProbFiles[1]));
  EXPECT_TRUE(FileExists(fx.ws.Analysis.ProbFiles[0]));
}

// An aborted run leaves the earlier result whole and none of its own temporaries.
TEST(CorrelationAbort, KeepsTheEarlierFilesAndTheNextRunClearsTheRequest) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}, {1, 0}, {0, 1}}, Grid(1000.f, 10.f, 50));
  MosaicFixture::SetRange(fx.AddReference("R", fx.ws.Mosaic.WaveNo, RefValue), 0, 1400, 1000);
  fx.Pixel = [](std::size_t, int d, int k, int, int) { return RefValue(k, d); };
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
  // The state line counts the tiles as the bar does, from 1 to their number.
  for (const char* state : {"Matching tile 1 of 3", "Matching tile 3 of 3"})
    EXPECT_NE(std::find(fx.host.States.begin(), fx.host.States.end(), state), fx.host.States.end())
        << state;
  const std::string earlier = test::ReadBytes(fx.ws.Analysis.ProbFiles[0]);
  ASSERT_EQ(earlier.size(), 3 * 13312u);

  fx.Pixel = [](std::size_t, int d, int k, int i, int) { return RefValue(k, d) + 0.1f * i * k; };
  int calls = 0;
  fx.host.OnProcessEvents = [&](int) {
    if (++calls == 3) fx.ws.Process.AbortProcess = true;  // 1: matching, 2: tile 0, 3: tile 1
  };
  auto result = AnalyzeTiles(fx.ws, fx.host, fx.Request({true}));
  EXPECT_TRUE(result.Aborted);
  EXPECT_EQ(test::ReadBytes(fx.ws.Analysis.ProbFiles[0]), earlier);
  for (const auto& e : std::filesystem::directory_iterator(fx.dir.Path()))
    EXPECT_NE(e.path().extension(), ".part") << e.path();
  fx.host.OnProcessEvents = nullptr;
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, fx.Request({true})).Completed);
  EXPECT_EQ(FileSize(fx.ws.Analysis.ProbFiles[0]), 3 * 13312u);
  EXPECT_NE(test::ReadBytes(fx.ws.Analysis.ProbFiles[0]), earlier);
}

TEST(CorrelationProject, MainWindowAsksForTheProjectAndSavesOnlyWithAName) {
  for (bool chosen : {true, false}) {
    MosaicFixture fx;
    fx.Mosaic(16, {{0, 0}}, Grid(1000.f, 10.f, 20));
    MosaicFixture::SetRange(fx.AddReference("R", fx.ws.Mosaic.WaveNo, RefValue), 0, 1100, 1000);
    auto request = fx.Request({true});
    request.Origin = AnalysisOrigin::MainWindow;
    int saves = 0;
    request.SaveProject = [&](Workspace& ws, Host&) {
      ++saves;
      EXPECT_EQ(ws.Project.SaveProjectMode, 0);
    };
    fx.host.SaveAnswers.push_back(chosen ? std::optional<std::string>(fx.dir / "p.ini")
                                         : std::nullopt);
    ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, request).Completed);
    ASSERT_EQ(fx.host.Dialogs.size(), 1u);
    EXPECT_EQ(fx.host.Dialogs[0].Title,
              "Automatically save project file when analysis is completed");
    EXPECT_EQ(saves, chosen ? 1 : 0);
    EXPECT_EQ(fx.ws.Project.ProjectFileName.empty(), !chosen);
  }
}

// The user's time in the project dialog and in a question of the save is not the
// analysis's: the time label leaves both out.
TEST(CorrelationProject, TimeUsedLeavesOutTheTimeSpentInDialogs) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}}, Grid(1000.f, 10.f, 20));
  MosaicFixture::SetRange(fx.AddReference("R", fx.ws.Mosaic.WaveNo, RefValue), 0, 1100, 1000);
  auto request = fx.Request({true});
  request.Origin = AnalysisOrigin::MainWindow;
  request.SaveProject = [](Workspace&, Host& host) { host.Confirm("Overwrite the project?"); };
  fx.host.SaveAnswers.push_back(fx.dir / "p.ini");
  fx.host.ConfirmAnswers.push_back(true);
  constexpr double kUserSeconds = 0.25;  // in each of the two dialogs
  fx.host.InDialog = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
  const double start = NowSeconds();
  ASSERT_TRUE(AnalyzeTiles(fx.ws, fx.host, request).Completed);
  const double whole = NowSeconds() - start;
  ASSERT_EQ(fx.host.Questions.size(), 1u);
  ASSERT_EQ(fx.host.TimesUsed.size(), 1u);
  const std::string prefix = "Time used for this process: ";
  ASSERT_EQ(fx.host.TimesUsed[0].rfind(prefix, 0), 0u);
  const double used = std::stod(fx.host.TimesUsed[0].substr(prefix.size()));
  EXPECT_GE(used, 0.0);
  // One decimal: the label may round up by 0.05 s.
  EXPECT_GE(whole - used, 2 * kUserSeconds - 0.06) << fx.host.TimesUsed[0] << ", " << whole;
}

}  // namespace
}  // namespace pelora
