#include "particles/MaxFitMap.h"

#include <gtest/gtest.h>

#include "ParticleFixture.h"
#include "particles/FieldMask.h"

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
    std::vector<std::uint32_t> rsC;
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
    EXPECT_EQ(e.rsC, c.rsC);
  }
}

TEST(InsertMaxFitScore, ListNeverExceeds255Entries) {
  MFshortType e;
  for (int k = 0; k < 300; ++k)
    InsertMaxFitScore(e, 1.0f - 0.001f * static_cast<float>(k), static_cast<std::uint32_t>(k));
  ASSERT_EQ(e.P.size(), kMaxFitListLength);
  EXPECT_EQ(e.rsC.back(), 254u);
  InsertMaxFitScore(e, 2.0f, 999);  // goes first, the last falls off
  EXPECT_EQ(e.P.size(), kMaxFitListLength);
  EXPECT_EQ(e.rsC.front(), 999u);
  EXPECT_EQ(e.rsC.back(), 253u);
}

TEST(SetMaxFitArray, AdmitsByThirdThresholdBestFirstAcrossTiles) {
  ProbFixture f(16, 2, 1, {0, 1, 1});
  f.ws.RefSpec[2].t[2] = 0.65f;
  f.Score(0, 3, 4, 0.5f);
  f.Score(1, 3, 4, 0.7f);
  f.Score(2, 3, 4, 0.6f);  // below its own t[2]
  f.Score(0, 20, 5, 0.19f);
  f.Score(1, 20, 5, 0.2f);  // exactly t[2]: admitted
  f.Score(2, 20, 5, 0.9f);
  f.ws.RefSpecChecked[0] = true;
  f.Write();
  SetMaxFitArray(f.ws);
  EXPECT_EQ(f.ws.MaxFitCount, 2);
  const MFshortType* a = MaxFitEntryAt(f.ws, 3, 4);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->P, (std::vector<float>{0.7f}));  // 0.5 fell off when 0.7 came in front of it
  EXPECT_EQ(a->rsC, (std::vector<std::uint32_t>{1}));
  const MFshortType* b = MaxFitEntryAt(f.ws, 20, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->P, (std::vector<float>{0.9f}));
  EXPECT_EQ(b->Pno, -1);
  EXPECT_EQ(MaxFitEntryAt(f.ws, 0, 0), nullptr);
  EXPECT_EQ(f.ws.MaxFitIndex.SizeX(), 32);
}

TEST(SetMaxFitArray, UncheckedReferencesAndOutsideFieldAreNotRead) {
  ProbFixture f(16, 1, 1, {0, 0});
  f.Score(0, 2, 2, 0.9f);
  f.Score(0, 12, 12, 0.9f);
  f.Score(1, 5, 5, 0.9f);
  f.Write();
  f.ws.RefSpecChecked[1] = false;
  f.ws.FieldLimited = true;
  f.ws.FieldCornerX = {0, 8, 0, 8};
  f.ws.FieldCornerY = {0, 0, 8, 8};
  BuildFieldMask(f.ws);
  SetMaxFitArray(f.ws);
  EXPECT_NE(MaxFitEntryAt(f.ws, 2, 2), nullptr);
  EXPECT_EQ(MaxFitEntryAt(f.ws, 12, 12), nullptr);
  EXPECT_EQ(MaxFitEntryAt(f.ws, 5, 5), nullptr);
  EXPECT_EQ(f.ws.ProbMap(12, 12).meanProb, 0.f);  // zeroed outside the field
}

TEST(SetMaxFitArray, SeedsEntriesForTheParticlesInTheList) {
  ProbFixture f(16, 1, 1, {0, 1});
  f.Score(1, 4, 4, 0.8f);
  f.Write();
  aMPtype mp;
  mp.rsC = 0;
  mp.Pno = 0;
  mp.x = {3, 4};
  mp.y = {3, 4};
  f.ws.MPlist = {mp};
  SetMaxFitArray(f.ws);
  const MFshortType* e = MaxFitEntryAt(f.ws, 3, 3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->P, (std::vector<float>{0.f}));
  EXPECT_EQ(e->rsC, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(e->Pno, -1);
  // The seeded 0 is lower than the admitted score and gives way to it.
  EXPECT_EQ(MaxFitEntryAt(f.ws, 4, 4)->P, (std::vector<float>{0.8f}));
  EXPECT_EQ(f.ws.MaxFitCount, 2);
}

TEST(SetMaxFitArray, MissingProbabilityFileNamesTheFile) {
  ProbFixture f(16, 1, 1, {0});
  try {
    SetMaxFitArray(f.ws);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("Prob0.prp"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pelora
