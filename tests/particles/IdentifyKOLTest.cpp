// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/IdentifyKOL.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ParticleFixture.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::ProbFixture;

// Two references whose headings are the group codes 1 and 2.
struct KolFixture : ProbFixture {
  KolFixture() : ProbFixture(16, 1, 1, {0, 1}) {
    ws.Library.RefSpec[0].Heading = "1";
    ws.Library.RefSpec[1].Heading = "2";
  }
};

std::vector<std::pair<int, int>> SortedPixels(const aMPtype& mp) {
  std::vector<std::pair<int, int>> p;
  for (std::size_t k = 0; k < mp.x.size(); ++k) p.emplace_back(mp.x[k], mp.y[k]);
  std::sort(p.begin(), p.end());
  return p;
}

TEST(BridgeClassGrid, FillsOnePixelGapsWithTheTruncatedMean) {
  ClassGrid g(8, 8);
  auto set = [&](int x, int y, int score, int group) {
    g.score[g.At(x, y)] = score;
    g.group[g.At(x, y)] = group;
    g.ref[g.At(x, y)] = 7;
  };
  set(1, 1, 1375, 3);
  set(1, 3, 1000, 3);  // gap along the second coordinate
  set(2, 0, 900, 4);
  set(4, 0, 701, 4);  // gap along the first coordinate
  set(5, 2, 900, 4);
  set(5, 5, 900, 4);  // two pixels apart: not bridged
  set(0, 4, 900, 1);
  set(0, 6, 900, 2);  // different groups: not bridged
  BridgeClassGrid(g);
  EXPECT_EQ(g.score[g.At(1, 2)], 1187);
  EXPECT_EQ(g.group[g.At(1, 2)], 3);
  EXPECT_EQ(g.ref[g.At(1, 2)], 7);
  EXPECT_EQ(g.score[g.At(3, 0)], 800);
  EXPECT_EQ(g.score[g.At(5, 3)], 0);
  EXPECT_EQ(g.score[g.At(5, 4)], 0);
  EXPECT_EQ(g.score[g.At(0, 5)], 0);
}

TEST(IdentifyParticlesKOL, BridgedPixelJoinsTheParticle) {
  KolFixture f;
  f.Pearson(0, 3, 3, 0.75f, 0.625f);
  f.Pearson(0, 3, 5, 0.5f, 0.5f);
  f.Write();
  TestHost host;
  IdentifyParticlesKOL(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.ws.Process,
                       host);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  const aMPtype& mp = f.ws.Particles.MPlist[0];
  EXPECT_EQ(SortedPixels(mp), (std::vector<std::pair<int, int>>{{3, 3}, {3, 4}, {3, 5}}));
  EXPECT_EQ(mp.GroupIndex, 1u);  // the group code during growth
  EXPECT_EQ(mp.RefIndex, 0u);
  EXPECT_EQ(mp.done.size(), 3u);
}

TEST(IdentifyParticlesKOL, SevenBySevenGrowth) {
  KolFixture f;
  f.Pearson(0, 4, 4, 0.5f, 0.5f);
  f.Pearson(0, 7, 7, 0.5f, 0.5f);   // three places in both directions: joins
  f.Pearson(0, 11, 7, 0.5f, 0.5f);  // four places from (7, 7): a particle of its own
  f.Pearson(1, 4, 7, 0.5f, 0.5f);   // group 2 between them: its own particle
  f.Write();
  TestHost host;
  IdentifyParticlesKOL(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.ws.Process,
                       host);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 3u);
  EXPECT_EQ(SortedPixels(f.ws.Particles.MPlist[0]),
            (std::vector<std::pair<int, int>>{{4, 4}, {7, 7}}));
  EXPECT_EQ(SortedPixels(f.ws.Particles.MPlist[1]), (std::vector<std::pair<int, int>>{{4, 7}}));
  EXPECT_EQ(f.ws.Particles.MPlist[1].GroupIndex, 2u);
  EXPECT_EQ(SortedPixels(f.ws.Particles.MPlist[2]), (std::vector<std::pair<int, int>>{{11, 7}}));
}

TEST(IdentifyParticlesKOL, ClassificationNeedsOneGroupCodeAndBothAbove03) {
  KolFixture f;
  f.Pearson(0, 2, 2, 0.9f, 0.2f);
  f.Pearson(1, 2, 2, 0.1f, 0.8f);          // best raw code 1, best first code 2: never classified
  f.Pearson(0, 8, 8, 0.25f, 0.9f);         // raw r² not above 0.3
  f.Pearson(0, 12, 12, 0.3125f, 0.3125f);  // classified with 625: a seed
  f.Write();
  TestHost host;
  IdentifyParticlesKOL(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.ws.Process,
                       host);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  EXPECT_EQ(f.ws.Particles.MPlist[0].x[0], 12);
}

TEST(IdentifyParticlesKOL, HeadingThatIsNoIntegerStopsWithConversionError) {
  KolFixture f;
  f.ws.Library.RefSpec[1].Heading = "PE";
  f.Pearson(1, 2, 2, 0.5f, 0.5f);
  f.Write();
  TestHost host;
  EXPECT_THROW(IdentifyParticlesKOL(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles,
                                    f.ws.Process, host),
               ConvertError);
}

TEST(IdentifyParticlesKOL, AbortStopsTheBestFitPassAndGoesOn) {
  KolFixture f;
  f.Pearson(0, 2, 2, 0.5f, 0.5f);
  f.Pearson(1, 2, 2, 0.9f, 0.9f);  // would win, but is never read
  f.Write();
  TestHost host;
  host.OnProcessEvents = [&](int call) {
    if (call == 2) f.ws.Process.AbortProcess = true;
  };
  IdentifyParticlesKOL(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.ws.Process,
                       host);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  EXPECT_EQ(f.ws.Particles.MPlist[0].RefIndex, 0u);
}

}  // namespace
}  // namespace pelora
