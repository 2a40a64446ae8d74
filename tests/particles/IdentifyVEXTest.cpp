// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/IdentifyVEX.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ParticleFixture.h"
#include "particles/MaxFitMap.h"

namespace pelora {
namespace {

using test::ProbFixture;

std::vector<std::pair<int, int>> Pixels(const aMPtype& mp) {
  std::vector<std::pair<int, int>> p;
  for (std::size_t k = 0; k < mp.x.size(); ++k) p.emplace_back(mp.x[k], mp.y[k]);
  return p;
}

TEST(IdentifyParticlesVEX, SeedsAboveFirstAndGrowsAboveSecondThreshold) {
  ProbFixture f(16, 1, 1, {0});
  f.Score(0, 5, 5, 0.9f);   // seed
  f.Score(0, 5, 6, 0.35f);  // above t[1]
  f.Score(0, 6, 7, 0.31f);  // diagonal neighbour of (5, 6)
  f.Score(0, 5, 8, 0.25f);  // admitted (t[2] 0.2) but below t[1]
  f.Write();
  IdentifyParticlesVEX(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  const aMPtype& mp = f.ws.Particles.MPlist[0];
  EXPECT_EQ(Pixels(mp), (std::vector<std::pair<int, int>>{{5, 5}, {5, 6}, {6, 7}}));
  EXPECT_EQ((static_cast<std::int32_t>(mp.x.size()) - 1), 2);
  EXPECT_TRUE(mp.done.empty());
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 6, 7)->ParticleNumber, 0);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 5, 8)->ParticleNumber, -1);
}

TEST(IdentifyParticlesVEX, GrowthStaysWithinTheGroupAndNeedsMaxFitEntries) {
  ProbFixture f(16, 1, 1, {0, 1});
  f.Score(0, 2, 2, 0.9f);
  f.Score(1, 2, 3, 0.45f);  // other group: does not join; not a seed either (below t[0])
  f.Score(0, 2, 5, 0.9f);   // two places away from (2, 3): a separate particle
  f.Write();
  IdentifyParticlesVEX(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 2u);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), 0);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[1].x.size()) - 1), 0);
  EXPECT_EQ(f.ws.Particles.MPlist[1].x[0], 2);
  EXPECT_EQ(f.ws.Particles.MPlist[1].y[0], 5);
}

// A pixel of an earlier group-A particle whose list holds a group-B entry above
// its t[0] after the group-A entry seeds a group-B particle; in the other order the
// later group-A entry takes the flag back. (Scores arrive in library order, so the
// library order sets the list order.)
TEST(IdentifyParticlesVEX, SeedFlagAcrossGroups) {
  struct Case {
    bool groupAFirst;
    unsigned particles;
  };
  for (const Case c : {Case{true, 2u}, Case{false, 1u}}) {
    const int a = c.groupAFirst ? 0 : 1, b = 1 - a;
    ProbFixture f(16, 1, 1, c.groupAFirst ? std::vector<int>{0, 1} : std::vector<int>{1, 0});
    f.Score(a, 0, 0, 0.9f);
    f.Score(a, 0, 1, c.groupAFirst ? 0.8f : 0.6f);
    f.Score(b, 0, 1, c.groupAFirst ? 0.6f : 0.8f);
    f.Write();
    IdentifyParticlesVEX(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
    const MFshortType* e = MaxFitEntryAt(f.ws.Particles, 0, 1);
    ASSERT_EQ(e->RefIndex,
              (std::vector<std::uint32_t>{0, 1}));  // the first reference of the library first
    ASSERT_EQ(f.ws.Particles.MPlist.size(), c.particles) << c.groupAFirst;
    EXPECT_EQ(f.ws.Particles.MPlist[0].GroupIndex, 0u);
    EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1),
              1);  // (0, 1) joined the group-A particle
    if (c.particles == 2) {
      EXPECT_EQ(f.ws.Particles.MPlist[1].RefIndex, static_cast<std::uint32_t>(b));
      EXPECT_EQ(f.ws.Particles.MPlist[1].GroupIndex, 1u);
      EXPECT_EQ(Pixels(f.ws.Particles.MPlist[1]), (std::vector<std::pair<int, int>>{{0, 1}}));
      EXPECT_EQ(e->ParticleNumber, 1);  // names the last particle
    } else {
      EXPECT_EQ(e->ParticleNumber, 0);
    }
  }
}

TEST(IdentifyParticlesVEX, NeverGrowsOutsideTheLimitedField) {
  ProbFixture f(16, 1, 1, {0});
  for (int x = 0; x < 16; ++x) f.Score(0, x, 4, 0.9f);  // a row across the field edge
  f.Write();
  f.ws.Particles.FieldLimited = true;
  f.ws.Particles.FieldCornerX = {0, 9, 0, 9};
  f.ws.Particles.FieldCornerY = {0, 0, 15, 15};
  IdentifyParticlesVEX(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), 9);
  for (int x : f.ws.Particles.MPlist[0].x) EXPECT_LE(x, 9);
}

TEST(IdentifyParticlesVEX, LargeParticleIsOneParticleWithEveryPixelOnce) {
  ProbFixture f(32, 1, 1, {0});
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) f.Score(0, x, y, 0.9f);
  f.Write();
  IdentifyParticlesVEX(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  auto px = Pixels(f.ws.Particles.MPlist[0]);
  ASSERT_EQ(px.size(), 1024u);
  std::sort(px.begin(), px.end());
  EXPECT_EQ(std::adjacent_find(px.begin(), px.end()), px.end());
}

}  // namespace
}  // namespace pelora
