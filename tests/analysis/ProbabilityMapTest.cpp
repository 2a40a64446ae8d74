// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ProbabilityMap.h"

#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"

namespace pelora {
namespace {

using test::MosaicFixture;

// A file of `records` tile records whose entry e of record t has meanProb (t * 1000 + e) / 4096.
void WriteNumberedFile(const std::string& path, int fpa, int records) {
  std::vector<std::uint8_t> bytes;
  for (int t = 0; t < records; ++t) {
    std::vector<ProbabilityType> entries(static_cast<std::size_t>(fpa) * fpa);
    for (std::size_t e = 0; e < entries.size(); ++e) {
      entries[e].meanProb = static_cast<float>(t * 1000 + e) / 4096.f;
      entries[e].rPearson[1][2] = 0.5f;
    }
    auto record = EncodeProbTile(entries);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  WriteFileAtomic(path, bytes);
}

TEST(LoadProb, SecondRecordLandsOnTheSecondTileAndExtraRecordsAreNotRead) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}, {1, 0}}, {1000.f});
  fx.ws.Analysis.ProbMap.Resize(fx.ws.Mosaic.MosaicMaxM, fx.ws.Mosaic.MosaicMaxN);
  fx.ws.Analysis.ProbFiles = {fx.dir / "Prob0.prp", fx.dir / "Prob1.prp"};
  fx.ws.Library.RefSpecChecked = {false, true};
  WriteNumberedFile(fx.ws.Analysis.ProbFiles[1], 16, 3);
  EXPECT_FALSE(
      LoadProb(fx.ws.Mosaic, fx.ws.Library, fx.ws.Analysis, 0, 2));  // not checked: nothing loaded
  EXPECT_EQ(fx.ws.Analysis.ProbMapRefSpec, 0u);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(0, 0).meanProb, 0.f);
  ASSERT_TRUE(LoadProb(fx.ws.Mosaic, fx.ws.Library, fx.ws.Analysis, 1, 2));
  EXPECT_EQ(fx.ws.Analysis.ProbMapRefSpec, 1u);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(0, 1).meanProb, 1.f / 4096);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(16, 0).meanProb, 1000.f / 4096);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(31, 15).meanProb, 1255.f / 4096);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(31, 15).rPearson[1][2], 0.5f);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(0, 16).meanProb, 0.f);  // no tile there
}

TEST(LoadProb, ShortOrMissingFileNamesTheFile) {
  MosaicFixture fx;
  fx.Mosaic(16, {{0, 0}, {1, 0}}, {1000.f});
  fx.ws.Analysis.ProbMap.Resize(fx.ws.Mosaic.MosaicMaxM, fx.ws.Mosaic.MosaicMaxN);
  fx.ws.Analysis.ProbFiles = {fx.dir / "Prob0.prp"};
  fx.ws.Library.RefSpecChecked = {true};
  try {
    LoadProb(fx.ws.Mosaic, fx.ws.Library, fx.ws.Analysis, 0, 1);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Prob0.prp"), std::string::npos);
  }
  WriteNumberedFile(fx.ws.Analysis.ProbFiles[0], 16, 1);
  EXPECT_THROW(LoadProb(fx.ws.Mosaic, fx.ws.Library, fx.ws.Analysis, 0, 1), IoError);
  EXPECT_EQ(fx.ws.Analysis.ProbMap(0, 1).meanProb, 1.f / 4096);  // the tiles read so far stay
}

TEST(ProbMapPoints, CoverTheActiveBoxInMicrometres) {
  MosaicFixture fx;
  fx.Mosaic(32, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {1000.f});
  fx.ws.Analysis.ProbMap.Resize(fx.ws.Mosaic.MosaicMaxM, fx.ws.Mosaic.MosaicMaxN);
  fx.ws.Analysis.ProbMap(40, 3).meanProb = 0.75f;
  fx.ws.Library.RefSpecChecked = {true, false};
  fx.ws.Mosaic.ActiveMmin = fx.ws.Mosaic.ActiveMmax = 1;
  fx.ws.Mosaic.ActiveNmin = fx.ws.Mosaic.ActiveNmax = 0;
  bool drawn = false;
  auto points = ProbMapPoints(fx.ws.Mosaic, fx.ws.Library, fx.ws.Analysis, 0, drawn);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(points.size(), 1024u);
  EXPECT_FLOAT_EQ(points.front().X, 176.f);
  EXPECT_FLOAT_EQ(points.front().Y, 0.f);
  EXPECT_FLOAT_EQ(points.back().X, 346.5f);
  EXPECT_FLOAT_EQ(points.back().Y, 170.5f);
  EXPECT_FLOAT_EQ(points[8 * 32 + 3].Value, 0.75f);  // x outer: (40, 3)
  EXPECT_TRUE(ProbMapPoints(fx.ws.Mosaic, fx.ws.Library, fx.ws.Analysis, 1, drawn).empty());
  EXPECT_FALSE(drawn);
}

TEST(DeleteUnsavedProbFiles, OnlyWithoutAnActiveProject) {
  MosaicFixture fx;
  fx.ws.Analysis.ProbFiles = {fx.dir / "Prob0.prp", fx.dir / "Prob1.prp"};
  test::WriteBytes(fx.ws.Analysis.ProbFiles[0], "x");
  fx.ws.Project.ProjectFileName = fx.dir / "p.ini";
  EXPECT_TRUE(DeleteUnsavedProbFiles(fx.ws.Analysis, fx.ws.Project).empty());
  EXPECT_TRUE(FileExists(fx.ws.Analysis.ProbFiles[0]));
  fx.ws.Project.ProjectFileName.clear();
  EXPECT_EQ(DeleteUnsavedProbFiles(fx.ws.Analysis, fx.ws.Project),
            std::vector<std::string>{fx.ws.Analysis.ProbFiles[0]});
  EXPECT_FALSE(FileExists(fx.ws.Analysis.ProbFiles[0]));
}

}  // namespace
}  // namespace pelora
