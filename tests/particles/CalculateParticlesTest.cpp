// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/CalculateParticles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ParticleFixture.h"
#include "core/Errors.h"
#include "particles/MaxFitMap.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::ProbFixture;

const char* kNothing =
    "Nothing to show - there were no particles identified with the applied settings";

// Particles of 1, 2 and 3 pixels (one reference, group 0), well apart.
struct ThreeSizes : ProbFixture {
  ThreeSizes() : ProbFixture(16, 1, 1, {0}) {
    Score(0, 1, 1, 0.9f);
    Score(0, 5, 1, 0.9f);
    Score(0, 5, 2, 0.9f);
    Score(0, 10, 1, 0.9f);
    Score(0, 10, 2, 0.9f);
    Score(0, 10, 3, 0.9f);
    Write();
  }
};

TEST(CalculateParticles, SmallParticleLimit) {
  struct Case {
    int limit;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{2, {2}}, Case{1, {0, 1, 2}}, Case{0, {0, 1, 2}}, Case{3, {}}}) {
    ThreeSizes f;
    f.ws.User.Settings.IgnoreSmallMPs = static_cast<std::uint8_t>(c.limit);
    TestHost host;
    ASSERT_TRUE(CalculateParticles(f.ws, host, Pipeline::VEX));
    std::vector<int> sizes;
    for (const aMPtype& mp : f.ws.Particles.MPlist)
      sizes.push_back((static_cast<std::int32_t>(mp.x.size()) - 1));
    EXPECT_EQ(sizes, c.sizes) << c.limit;
    EXPECT_EQ(f.ws.Particles.MPlist.size(), c.sizes.size());
  }
}

TEST(CalculateParticles, NumbersMeasuresAndMarksTheParticles) {
  ProbFixture f(16, 1, 1, {0, 1});
  f.ws.Library.RefSpec[1].MP = false;
  for (int y = 0; y < 3; ++y) f.Score(1, 2, y, 0.9f);  // natural
  for (int y = 0; y < 3; ++y) f.Score(0, 6, y, 0.8f);  // plastic
  for (int y = 0; y < 4; ++y) f.Score(0, 10, y, 0.7f);
  f.Score(0, 10, 1, 0.95f);
  f.Write();
  f.ws.User.Settings.IgnoreSmallMPs = 2;
  TestHost host;
  ASSERT_TRUE(CalculateParticles(f.ws, host, Pipeline::VEX));
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 3u);
  const auto& l = f.ws.Particles.MPlist;
  EXPECT_EQ(l[0].MPnumber, -1);
  EXPECT_EQ(l[1].MPnumber, 0);
  EXPECT_EQ(l[2].MPnumber, 1);
  for (std::uint32_t j = 0; j < 3; ++j) EXPECT_EQ(l[j].ParticleNumber, j);
  EXPECT_FLOAT_EQ(l[2].maxP, 0.95f);
  EXPECT_EQ(l[2].maxX, 10u);
  EXPECT_EQ(l[2].maxY, 1u);
  EXPECT_EQ(l[2].xMean, 10u);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 10, 3)->ParticleNumber, 2);
  EXPECT_TRUE(host.Messages.empty());
  ASSERT_EQ(host.TimesUsed.size(), 1u);
  EXPECT_EQ(host.TimesUsed[0].rfind("Time used for this process: ", 0), 0u);
}

TEST(CalculateParticles, AnAbortedVexRunLeavesTheEarlierParticles) {
  ProbFixture f(16, 1, 1, {0, 1});
  for (int y = 0; y < 3; ++y) f.Score(0, 6, y, 0.8f);
  f.Write();
  TestHost host;
  ASSERT_TRUE(CalculateParticles(f.ws, host, Pipeline::VEX));
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  const std::vector<std::int32_t> pixels = f.ws.Particles.MPlist[0].x;
  for (int abortAt : {1, 2}) {
    host.OnProcessEvents = [&](int call) {
      if (call == abortAt) f.ws.Process.AbortProcess = true;
    };
    host.ProcessEventsCalls = 0;
    f.ws.User.Settings.IgnoreSmallMPs = 5;  // a finished run would drop the particle
    EXPECT_FALSE(CalculateParticles(f.ws, host, Pipeline::VEX)) << abortAt;
    ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u) << abortAt;
    EXPECT_EQ(f.ws.Particles.MPlist[0].x, pixels);
    EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 6, 1)->ParticleNumber, 0);
    EXPECT_EQ(host.States.back(), "Aborted");
  }
}

// Pixels where reference 0 (group 0) scores above reference 1 (group 1), both above
// their seed thresholds: the second reference seeds a particle of its own over the same
// pixels, which the dominant reference then puts into group 0. It is counted once.
TEST(CalculateParticles, AParticleIsNotCountedTwiceAfterItsDominantReference) {
  ProbFixture f(16, 1, 1, {0, 1});
  for (int y = 2; y < 5; ++y) {
    f.Score(0, 6, y, 0.9f);
    f.Score(1, 6, y, 0.8f);
  }
  f.Score(1, 12, 3, 0.8f);  // a particle of group 1 alone stays
  f.Write();
  f.ws.User.Settings.IgnoreSmallMPs = 1;
  TestHost host;
  ASSERT_TRUE(CalculateParticles(f.ws, host, Pipeline::VEX));
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 2u);
  EXPECT_EQ(f.ws.Particles.MPlist[0].RefIndex, 0u);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), 2);
  EXPECT_EQ(f.ws.Particles.MPlist[1].GroupIndex, 1u);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 6, 3)->ParticleNumber, 0);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 12, 3)->ParticleNumber, 1);
}

TEST(CalculateParticles, DominantReferenceIsTheBestFirstScoreAboveItsSeedThreshold) {
  ProbFixture f(16, 1, 1, {0, 0});
  f.Score(0, 3, 3, 0.9f);
  f.Score(0, 3, 4, 0.6f);
  f.Score(1, 3, 4, 0.95f);
  f.Score(0, 3, 5, 0.9f);
  f.Write();
  TestHost host;
  CalculateParticles(f.ws, host, Pipeline::VEX);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  EXPECT_EQ(f.ws.Particles.MPlist[0].RefIndex, 1u);
}

TEST(CalculateParticles, KolParticleWithPixelsWithoutMaxFitEntry) {
  ProbFixture f(16, 1, 1, {0});
  f.ws.Library.RefSpec[0].Heading = "4";
  f.ws.Library.RefSpec[0].t = {0.5f, 0.3f,
                               0.99f};  // no pixel reaches t[2]: no max-fit entries at all
  for (int y = 2; y < 6; ++y) f.Pearson(0, 3, y, 0.5f, 0.5f);
  f.Write();
  TestHost host;
  ASSERT_TRUE(CalculateParticles(f.ws, host, Pipeline::KOL));
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  const aMPtype& mp = f.ws.Particles.MPlist[0];
  EXPECT_EQ((static_cast<std::int32_t>(mp.x.size()) - 1), 3);
  EXPECT_EQ(mp.RefIndex, 0u);
  EXPECT_EQ(mp.GroupIndex, 0u);  // from the reference again, no longer the code
  EXPECT_FLOAT_EQ(mp.maxP, 0.f);
  EXPECT_EQ(mp.MPnumber, 0);
}

TEST(CalculateParticles, RefusalsAndTheMessageOfAnEmptyResult) {
  using testing::StrEq;
  using testing::ThrowsMessage;
  {
    Workspace ws;
    TestHost host;
    EXPECT_THAT([&] { CalculateParticles(ws, host, Pipeline::VEX); },
                ThrowsMessage<RefusedError>(
                    StrEq("Tiles must be loaded, references spectra must be loaded, regression "
                          "must be run befor you can show MP")));
    EXPECT_TRUE(host.Messages.empty());
  }
  {
    ProbFixture f(16, 1, 1, {0});
    f.ws.Library.RefSpecChecked.clear();
    TestHost host;
    EXPECT_THAT([&] { CalculateParticles(f.ws, host, Pipeline::VEX); },
                ThrowsMessage<RefusedError>(StrEq(
                    "Run analysis for spectra fit (correlation analysis). Then run MP detection")));
  }
  for (CalculateOrigin origin : {CalculateOrigin::MPmapWindow, CalculateOrigin::Batch}) {
    ProbFixture f(16, 1, 1, {0});
    f.Write();
    TestHost host;
    EXPECT_TRUE(CalculateParticles(f.ws, host, Pipeline::VEX, origin));
    EXPECT_TRUE(f.ws.Particles.MPlist.empty());
    if (origin == CalculateOrigin::Batch)
      EXPECT_TRUE(host.Messages.empty());
    else
      EXPECT_EQ(host.Messages, (std::vector<std::string>{kNothing}));
  }
}

}  // namespace
}  // namespace pelora
