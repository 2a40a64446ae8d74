// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MaxFitMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "ParticleFixture.h"
#include "particles/FieldMask.h"
#include "support/ScopedState.h"

namespace pelora {
namespace {

using test::ProbFixture;

MFshortType Insert(const std::vector<std::pair<float, std::uint32_t>>& scores) {
  MFshortType e;
  for (auto [p, r] : scores) InsertMaxFitScore(e, p, r);
  return e;
}

TEST(InsertMaxFitScore, FollowsTheInsertionRule) {
  struct Case {
    std::vector<std::pair<float, std::uint32_t>> in;
    std::vector<float> P;
    std::vector<std::uint32_t> RefIndex;
  };
  const std::vector<Case> cases = {
      // A score inserted before the end pushes the lowest entry out.
      {{{0.5f, 0}, {0.7f, 1}, {0.6f, 2}}, {0.7f, 0.6f}, {1, 2}},
      {{{0.7f, 0}, {0.6f, 1}, {0.5f, 2}}, {0.7f, 0.6f, 0.5f}, {0, 1, 2}},
      {{{0.6f, 0}, {0.6f, 1}}, {0.6f, 0.6f}, {0, 1}},
      {{{0.4f, 0}, {0.6f, 1}, {0.5f, 2}, {0.8f, 3}}, {0.8f, 0.6f}, {3, 1}},
      // Scores at or below 0 find no lower entry and go to the end: the insertion ends.
      {{{0.f, 0}}, {0.f}, {0}},
      {{{0.f, 0}, {-0.2f, 1}}, {0.f, -0.2f}, {0, 1}},
      {{{0.f, 0}, {-0.2f, 1}, {0.f, 2}}, {0.f, 0.f}, {0, 2}},
      {{{-0.2f, 0}, {0.1f, 1}}, {0.1f}, {1}},
  };
  for (const Case& c : cases) {
    MFshortType e = Insert(c.in);
    EXPECT_EQ(e.P, c.P);
    EXPECT_EQ(e.RefIndex, c.RefIndex);
  }
}

TEST(InsertMaxFitScore, ListNeverExceeds255Entries) {
  MFshortType e;
  for (int k = 0; k < 300; ++k)
    InsertMaxFitScore(e, 1.0f - 0.001f * static_cast<float>(k), static_cast<std::uint32_t>(k));
  ASSERT_EQ(e.P.size(), kMaxFitListLength);
  EXPECT_EQ(e.RefIndex.back(), 254u);
  InsertMaxFitScore(e, 2.0f, 999);  // goes first, the last falls off
  EXPECT_EQ(e.P.size(), kMaxFitListLength);
  EXPECT_EQ(e.RefIndex.front(), 999u);
  EXPECT_EQ(e.RefIndex.back(), 253u);
}

TEST(SetMaxFitArray, AdmitsByThirdThresholdBestFirstAcrossTiles) {
  ProbFixture f(16, 2, 1, {0, 1, 1});
  f.ws.Library.RefSpec[2].t[2] = 0.65f;
  f.Score(0, 3, 4, 0.5f);
  f.Score(1, 3, 4, 0.7f);
  f.Score(2, 3, 4, 0.6f);  // below its own t[2]
  f.Score(0, 20, 5, 0.19f);
  f.Score(1, 20, 5, 0.2f);  // exactly t[2]: admitted
  f.Score(2, 20, 5, 0.9f);
  f.ws.Library.RefSpecChecked[0] = true;
  f.Write();
  SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  EXPECT_EQ(static_cast<std::int32_t>(f.ws.Particles.MaxFit.size()), 2);
  const MFshortType* a = MaxFitEntryAt(f.ws.Particles, 3, 4);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->P, (std::vector<float>{0.7f}));  // 0.5 fell off when 0.7 came in front of it
  EXPECT_EQ(a->RefIndex, (std::vector<std::uint32_t>{1}));
  const MFshortType* b = MaxFitEntryAt(f.ws.Particles, 20, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->P, (std::vector<float>{0.9f}));
  EXPECT_EQ(b->ParticleNumber, -1);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 0, 0), nullptr);
  EXPECT_EQ(f.ws.Particles.MaxFitIndex.SizeX(), 32);
}

TEST(SetMaxFitArray, UncheckedReferencesAndOutsideFieldAreNotRead) {
  ProbFixture f(16, 1, 1, {0, 0});
  f.Score(0, 2, 2, 0.9f);
  f.Score(0, 12, 12, 0.9f);
  f.Score(1, 5, 5, 0.9f);
  f.Write();
  f.ws.Library.RefSpecChecked[1] = false;
  f.ws.Particles.FieldLimited = true;
  f.ws.Particles.FieldCornerX = {0, 8, 0, 8};
  f.ws.Particles.FieldCornerY = {0, 0, 8, 8};
  BuildFieldMask(f.ws.Mosaic, f.ws.Particles);
  SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  EXPECT_NE(MaxFitEntryAt(f.ws.Particles, 2, 2), nullptr);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 12, 12), nullptr);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 5, 5), nullptr);
  EXPECT_EQ(f.ws.Analysis.ProbMap(12, 12).meanProb, 0.f);  // zeroed outside the field
}

TEST(SetMaxFitArray, SeedsEntriesForTheParticlesInTheList) {
  ProbFixture f(16, 1, 1, {0, 1});
  f.Score(1, 4, 4, 0.8f);
  f.Write();
  aMPtype mp;
  mp.RefIndex = 0;
  mp.ParticleNumber = 0;
  mp.x = {3, 4};
  mp.y = {3, 4};
  f.ws.Particles.MPlist = {mp};
  SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  const MFshortType* e = MaxFitEntryAt(f.ws.Particles, 3, 3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->P, (std::vector<float>{0.f}));
  EXPECT_EQ(e->RefIndex, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(e->ParticleNumber, -1);
  // The seeded 0 is lower than the admitted score and gives way to it.
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 4, 4)->P, (std::vector<float>{0.8f}));
  EXPECT_EQ(static_cast<std::int32_t>(f.ws.Particles.MaxFit.size()), 2);
}

// Seven references on a map of 3 x 2 tiles (the map is square, so a third of it lies
// outside every tile), a limited field, one unchecked reference, a threshold below 0
// (the cleared pixels outside the field reach it) and a particle whose pixels are seeded.
struct ManyReferences : ProbFixture {
  ManyReferences() : ProbFixture(16, 3, 2, {0, 1, 0, 1, 2, 0, 1}) {
    const float thresholds[] = {0.2f, 0.5f, -0.05f, 0.65f, 0.3f, 0.1f, 0.4f};
    for (std::size_t r = 0; r < ws.Library.RefSpec.size(); ++r) {
      ws.Library.RefSpec[r].t[2] = thresholds[r];
      for (int x = 0; x < ws.Mosaic.MosaicMaxM; ++x)
        for (int y = 0; y < ws.Mosaic.MosaicMaxN; ++y) {
          ProbabilityType& p = prob[r](x, y);
          p.meanProb = static_cast<float>((x * 7 + y * 13 + static_cast<int>(r) * 5) % 23) / 22.f;
          p.Slope[1][2] = static_cast<float>(r) + 0.001f * static_cast<float>(x * 64 + y);
        }
    }
    ws.Library.RefSpecChecked[5] = false;
    // What the map held before: kept outside the tiles, cleared outside the field.
    ws.Analysis.ProbMap(40, 40).meanProb = 0.45f;
    ws.Analysis.ProbMap(3, 40).meanProb = 0.95f;
    Write();
    ws.Particles.FieldLimited = true;
    ws.Particles.FieldCornerX = {2, 44, 0, 40};
    ws.Particles.FieldCornerY = {1, 3, 42, 46};
    BuildFieldMask(ws.Mosaic, ws.Particles);
    aMPtype mp;
    mp.RefIndex = 2;
    mp.ParticleNumber = 0;
    mp.x = {20, 21};
    mp.y = {5, 5};
    ws.Particles.MPlist = {mp};
  }
};

// The max-fit map as one reference at a time made it: the whole file into ProbMap,
// cleared outside the field, then each pixel's score at or above t[2] inserted.
struct PlainMaxFit {
  std::vector<MFshortType> maxFit;
  Map2D<std::int32_t> index;
  Map2D<ProbabilityType> probMap;
  std::vector<ProbabilityType> probTile;

  explicit PlainMaxFit(Workspace& ws) : index(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN, -1) {
    for (const aMPtype& mp : ws.Particles.MPlist)
      for (std::size_t k = 0; k < mp.x.size(); ++k) {
        index(mp.x[k], mp.y[k]) = static_cast<std::int32_t>(maxFit.size());
        maxFit.push_back({{0.f}, {mp.RefIndex}, -1});
      }
    const std::size_t cells = static_cast<std::size_t>(ws.Mosaic.MosaicMaxM) * ws.Mosaic.MosaicMaxN;
    for (std::uint32_t ref = 0; ref < ws.Library.RefSpecChecked.size(); ++ref) {
      if (!ws.Library.RefSpecChecked[ref]) continue;
      LoadProbFile(ws.Mosaic, ws.Analysis, ref);
      for (std::size_t c = 0; c < cells; ++c) {
        if (!ws.Particles.FieldMask.Data()[c]) ws.Analysis.ProbMap.Data()[c] = ProbabilityType{};
        const float score = ws.Analysis.ProbMap.Data()[c].meanProb;
        if (!(score >= ws.Library.RefSpec[ref].t[2])) continue;
        if (index.Data()[c] == -1) {
          index.Data()[c] = static_cast<std::int32_t>(maxFit.size());
          maxFit.push_back({{}, {}, -1});
        }
        InsertMaxFitScore(maxFit[static_cast<std::size_t>(index.Data()[c])], score, ref);
      }
    }
    probMap = ws.Analysis.ProbMap;
    probTile = ws.Analysis.ProbTile;
  }
};

bool SameBytes(const std::vector<ProbabilityType>& a, const ProbabilityType* b, std::size_t n) {
  return a.size() == n && std::memcmp(a.data(), b, n * sizeof(ProbabilityType)) == 0;
}

// Runs `body` with OpenMP (and so the probability file readers) given `threads` threads.
template <typename Body>
void WithThreads(int threads, Body body) {
  test::ScopedThreadCount count(threads);
  body();
}

// The pixels are shared out in chunks among the threads: chunks of one run of marks (64
// pixels), of three (150 rounds up) and the default (one chunk for this map) must all
// number the pixels and fill their lists as a single thread does.
TEST(SetMaxFitArray, AnyNumberOfThreadsAndChunksGivesTheMapOfOneReferenceAtATime) {
  ManyReferences f;
  const std::uint8_t* mask = f.ws.Particles.FieldMask.Data();
  const std::size_t cells =
      static_cast<std::size_t>(f.ws.Mosaic.MosaicMaxM) * f.ws.Mosaic.MosaicMaxN;
  ASSERT_NE(std::count(mask, mask + cells, 0), 0);
  ASSERT_NE(std::count(mask, mask + cells, 1), 0);
  const Map2D<ProbabilityType> before = f.ws.Analysis.ProbMap;
  const PlainMaxFit plain(f.ws);
  ASSERT_GT(plain.maxFit.size(), 1000u);

  // Pixels that later references admit first, numbered after pixels beyond them, and
  // pixels that several references admit.
  std::int32_t highest = -1;
  std::size_t outOfOrder = 0, again = 0;
  for (std::size_t c = 0; c < cells; ++c) {
    const std::int32_t k = plain.index.Data()[c];
    if (k < 0) continue;
    outOfOrder += k < highest;
    highest = std::max(highest, k);
  }
  for (const MFshortType& e : plain.maxFit) again += e.P.size() > 1;
  ASSERT_GT(outOfOrder, 100u);
  ASSERT_GT(again, 1000u);

  for (const std::size_t chunk : {std::size_t{64}, std::size_t{150}, kMaxFitChunkCells})
    for (int threads : {1, 2, 3, 8}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, chunks of " + std::to_string(chunk));
      f.ws.Analysis.ProbMap = before;
      f.ws.Analysis.ProbTile.clear();
      WithThreads(threads, [&] {
        SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, chunk);
      });
      ASSERT_EQ(static_cast<std::int32_t>(f.ws.Particles.MaxFit.size()),
                static_cast<std::int32_t>(plain.maxFit.size()));
      ASSERT_EQ(f.ws.Particles.MaxFit.size(), plain.maxFit.size());
      for (std::size_t k = 0; k < plain.maxFit.size(); ++k) {
        ASSERT_EQ(f.ws.Particles.MaxFit[k].P, plain.maxFit[k].P) << k;
        ASSERT_EQ(f.ws.Particles.MaxFit[k].RefIndex, plain.maxFit[k].RefIndex) << k;
        ASSERT_EQ(f.ws.Particles.MaxFit[k].ParticleNumber, -1);
      }
      EXPECT_TRUE(std::equal(plain.index.Data(), plain.index.Data() + cells,
                             f.ws.Particles.MaxFitIndex.Data()));
      // ProbMap is left holding the last checked reference, cleared outside the field.
      EXPECT_EQ(std::memcmp(plain.probMap.Data(), f.ws.Analysis.ProbMap.Data(),
                            cells * sizeof(ProbabilityType)),
                0);
      EXPECT_TRUE(
          SameBytes(plain.probTile, f.ws.Analysis.ProbTile.data(), f.ws.Analysis.ProbTile.size()));
    }
  EXPECT_FLOAT_EQ(f.ws.Analysis.ProbMap(40, 40).Slope[1][2], 0.f);  // outside the tiles
  EXPECT_GE(f.ws.Analysis.ProbMap(20, 20).Slope[1][2], 6.f);        // the last checked reference
}

TEST(SetMaxFitArray, AFileErrorNamesTheFirstBadFileInReferenceOrderAndKeepsTheOldMap) {
  struct Case {
    std::vector<int> truncated, removed;  // references whose file is cut to one record or gone
    std::string file, problem;
  };
  const std::vector<Case> cases = {
      {{2}, {}, "Prob2.prp", "holds 1 tile records where 6 are needed"},
      {{3}, {1}, "Prob1.prp", "cannot be opened"},
      {{1, 4}, {6}, "Prob1.prp", "holds 1 tile records where 6 are needed"},
      {{6}, {}, "Prob6.prp", "holds 1 tile records where 6 are needed"},  // the one read whole
  };
  for (const Case& c : cases)
    for (int threads : {1, 3}) {
      SCOPED_TRACE(c.file + " on " + std::to_string(threads) + " threads");
      ManyReferences f;
      SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
      const std::int32_t count = static_cast<std::int32_t>(f.ws.Particles.MaxFit.size());
      const std::size_t record = ProbRecordBytes(f.ws.Mosaic.FPAsize);
      for (int r : c.truncated)
        std::filesystem::resize_file(f.ws.Analysis.ProbFiles[static_cast<std::size_t>(r)], record);
      for (int r : c.removed)
        std::filesystem::remove(f.ws.Analysis.ProbFiles[static_cast<std::size_t>(r)]);
      try {
        WithThreads(threads, [&] {
          SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
        });
        ADD_FAILURE() << "no error";
      } catch (const IoError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.file), std::string::npos) << what;
        EXPECT_NE(what.find(c.problem), std::string::npos) << what;
      }
      EXPECT_EQ(static_cast<std::int32_t>(f.ws.Particles.MaxFit.size()), count);
      EXPECT_EQ(f.ws.Particles.MaxFit.size(), static_cast<std::size_t>(count));
    }
}

TEST(SetMaxFitArray, MissingProbabilityFileNamesTheFile) {
  ProbFixture f(16, 1, 1, {0});
  try {
    SetMaxFitArray(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Prob0.prp"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pelora
