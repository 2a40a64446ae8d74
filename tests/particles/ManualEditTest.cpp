// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ManualEdit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "particles/MaxFitMap.h"
#include "particles/ParticleFixture.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

// An edit refused with this message, before any change.
auto Refused(const std::string& message) {
  return testing::ThrowsMessage<RefusedError>(testing::StrEq(message));
}

// A 16 x 16 map with particles built by hand; every particle pixel has an entry
// with one score, owned by its particle.
struct EditFixture {
  Workspace ws;
  TestHost host;
  EditFixture() {
    SetFPAsize(ws.Mosaic, 16);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 16;
    ws.Particles.MaxFitIndex.Resize(16, 16, -1);
    RefSpecType pe, pp, wood;
    pe.Heading = "PE ref";
    pe.Group = "PE";
    pe.GroupIndex = 0;
    pe.MP = true;
    pp.Heading = "PP ref";
    pp.Group = "PP";
    pp.GroupIndex = 1;
    pp.MP = true;
    wood.Heading = "Wood";
    wood.Group = "Cellulose";
    wood.GroupIndex = 2;
    ws.Library.RefSpec = {pe, pp, wood};
    ws.Library.RefSpecGroup.resize(3);
  }
  int Add(std::uint32_t RefIndex, const std::vector<std::pair<int, int>>& pixels,
          float score = 0.7f) {
    const std::uint32_t pno = test::AddParticle(ws, RefIndex, pixels, score);
    RenumberAfterEdit(ws.Particles);
    return static_cast<int>(pno);
  }
};

TEST(IncludePixel, AdjacentToOneParticle) {
  EditFixture f;
  f.Add(0, {{3, 3}, {3, 4}});
  auto r = IncludePixel(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, f.host, 4, 5,
                        ParticleChoice::AllParticles, EditCaller::Button);
  ASSERT_TRUE(r);
  const aMPtype& mp = f.ws.Particles.MPlist[0];
  EXPECT_EQ((static_cast<std::int32_t>(mp.x.size()) - 1), 2);
  EXPECT_EQ(mp.x.back(), 4);
  EXPECT_EQ(mp.y.back(), 5);
  const MFshortType* e = MaxFitEntryAt(f.ws.Particles, 4, 5);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->P.empty());  // a new entry without scores
  EXPECT_EQ(e->ParticleNumber, 0);
  EXPECT_EQ(f.ws.Particles.CurrentMP, 0);
  EXPECT_FLOAT_EQ(mp.maxP, 0.7f);  // measured; the pixel without a score does not count
  ASSERT_EQ(r->cells.size(), 1u);
  EXPECT_EQ(r->cells[0].value, 1);
}

TEST(IncludePixel, SeveralCandidatesAskTheHost) {
  EditFixture f;
  f.Add(0, {{3, 3}});
  f.Add(1, {{5, 3}});
  f.host.ParticleChoiceAnswers.push_back(1);
  ASSERT_TRUE(IncludePixel(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, f.host, 4,
                           3, ParticleChoice::AllParticles, EditCaller::Button));
  ASSERT_EQ(f.host.ParticleChoiceLines.size(), 1u);
  EXPECT_EQ(f.host.ParticleChoiceLines[0],
            (std::vector<std::string>{"Particle number: 0 Spectrum: PE ref",
                                      "Particle number: 1 Spectrum: PP ref"}));
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[1].x.size()) - 1), 1);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), 0);
  // With "Only MP" a natural neighbour is no candidate.
  EditFixture g;
  g.Add(2, {{3, 3}});
  g.Add(0, {{5, 3}});
  EXPECT_EQ(IncludeCandidates(g.ws.Particles, 4, 3, ParticleChoice::OnlyMP), (std::vector<int>{1}));
  EXPECT_EQ(IncludeCandidates(g.ws.Particles, 4, 3, ParticleChoice::AllParticles),
            (std::vector<int>{0, 1}));
}

TEST(IncludePixel, RefusalsAndAPixelOfTheFirstParticle) {
  EditFixture f;
  f.Add(0, {{3, 3}, {3, 4}});
  EXPECT_THAT(
      [&] {
        IncludePixel(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, f.host, 10, 10,
                     ParticleChoice::AllParticles, EditCaller::Button);
      },
      Refused("This pixel is not adjacent to a particle"));
  // A pixel already in the first particle never offers a candidate.
  EXPECT_THAT(
      [&] {
        IncludePixel(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, f.host, 3, 4,
                     ParticleChoice::AllParticles, EditCaller::Shortcut);
      },
      Refused("This pixel is not adjacent to a particle"));
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), 1);
}

TEST(ExcludePixel, RemovesThePixelAndItsMark) {
  EditFixture f;
  f.Add(0, {{3, 3}, {3, 4}, {3, 5}});
  const EditResult r =
      ExcludePixel(f.ws.Mosaic, f.ws.Library, f.ws.Particles, 3, 4, EditCaller::Button);
  EXPECT_EQ(f.ws.Particles.MPlist[0].y, (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), 1);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 3, 4)->ParticleNumber, -1);
  EXPECT_EQ(r.cells[0].value, 0);
  EXPECT_THAT(
      [&] { ExcludePixel(f.ws.Mosaic, f.ws.Library, f.ws.Particles, 9, 9, EditCaller::Button); },
      Refused("This pixel is not part of any particle"));
}

TEST(ExcludePixel, TheOnlyPixelTakesTheParticleAway) {
  EditFixture f;
  f.Add(0, {{1, 1}});
  f.Add(1, {{8, 8}});
  const EditResult r =
      ExcludePixel(f.ws.Mosaic, f.ws.Library, f.ws.Particles, 1, 1, EditCaller::Shortcut);
  EXPECT_TRUE(r.refillTable);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
  EXPECT_EQ(f.ws.Particles.MPlist[0].RefIndex, 1u);
  EXPECT_EQ(f.ws.Particles.MPlist[0].ParticleNumber, 0u);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 8, 8)->ParticleNumber, 0);
}

TEST(JoinParticles, FiveIntoSevenLeavesTheCoreAtSix) {
  EditFixture f;
  for (int k = 0; k < 9; ++k) f.Add(k == 7 ? 1 : 0, {{k, 0}, {k, 1}});
  EXPECT_EQ(ChooseCoreParticle(f.ws.Particles, 7, 1), "Core particle: 7");
  const EditResult r =
      AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 5, 0);
  EXPECT_TRUE(r.refillTable);
  EXPECT_EQ(f.ws.Particles.CurrentMP, 6);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 8u);
  const aMPtype& core = f.ws.Particles.MPlist[6];
  EXPECT_EQ(core.RefIndex, 1u);  // keeps its reference
  EXPECT_EQ((static_cast<std::int32_t>(core.x.size()) - 1), 3);
  EXPECT_EQ(core.x, (std::vector<std::int32_t>{7, 7, 5, 5}));
  EXPECT_EQ(core.ParticleNumber, 6u);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 5, 0)->ParticleNumber, 6);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 8, 0)->ParticleNumber, 7);
  for (std::uint32_t j = 0; j < 8; ++j)
    EXPECT_EQ(f.ws.Particles.MPlist[j].MPnumber, static_cast<std::int32_t>(j));
  EXPECT_GT(core.MajorDim, 2.f);  // measured again
}

TEST(JoinParticles, Refusals) {
  EditFixture f;
  f.Add(0, {{2, 2}});
  f.Add(0, {{9, 9}});
  f.ws.Particles.CurrentMP = -1;
  EXPECT_THAT(
      [&] { AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 2, 2); },
      Refused("First choose a particle which you want to add to"));
  EXPECT_THAT([&] { ChooseCoreParticle(f.ws.Particles, 5, 5); },
              Refused("There is no particle here"));
  ChooseCoreParticle(f.ws.Particles, 2, 2);
  EXPECT_THAT(
      [&] { AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 5, 5); },
      Refused("There is no particle here"));
  EXPECT_THAT(
      [&] { AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 2, 2); },
      Refused("This particle is already part of the particle to which you want to add"));
  MaxFitEntryAt(f.ws.Particles, 9, 9)->ParticleNumber = -1;  // an entry no particle owns
  EXPECT_THAT(
      [&] { AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 9, 9); },
      Refused("There is no particle here"));
  EXPECT_EQ(f.ws.Particles.MPlist.size(), 2u);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1),
            0);  // nothing joined
}

TEST(JoinParticles, AScoredPixelOfNoParticleClearsTheCore) {
  EditFixture f;
  f.Add(0, {{2, 2}});
  f.Add(0, {{9, 9}});
  ChooseCoreParticle(f.ws.Particles, 2, 2);
  MaxFitEntryAt(f.ws.Particles, 9, 9)->ParticleNumber = -1;
  EXPECT_EQ(ChooseCoreParticle(f.ws.Particles, 9, 9), "Core particle: -1");
  EXPECT_EQ(f.ws.Particles.CurrentMP, -1);
  EXPECT_THAT(
      [&] { AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 2, 2); },
      Refused("First choose a particle which you want to add to"));
}

TEST(RemoveParticle, RenumbersTheRest) {
  EditFixture f;
  f.Add(0, {{1, 1}});
  f.Add(2, {{4, 4}, {4, 5}});
  f.Add(0, {{8, 8}});
  auto r = RemoveParticle(f.ws.Particles, 4, 5);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->cells.size(), 2u);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 4, 4)->ParticleNumber, -1);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 2u);
  EXPECT_EQ(f.ws.Particles.MPlist[1].ParticleNumber, 1u);
  EXPECT_EQ(f.ws.Particles.MPlist[1].MPnumber, 1);
  EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, 8, 8)->ParticleNumber, 1);
  EXPECT_FALSE(RemoveParticle(f.ws.Particles, 4, 4));
  EXPECT_FALSE(RemoveParticle(f.ws.Particles, 12, 12));
  // Removing the last particle leaves an empty list.
  ASSERT_TRUE(RemoveParticle(f.ws.Particles, 8, 8));
  ASSERT_TRUE(RemoveParticle(f.ws.Particles, 1, 1));
  EXPECT_TRUE(f.ws.Particles.MPlist.empty());
  EXPECT_EQ(f.ws.Particles.MPlist.size(), 0u);
}

TEST(PixelInfo, LabelsAndRankList) {
  EditFixture f;
  f.Add(2, {{1, 1}});
  f.Add(0, {{3, 3}});
  f.Add(2, {{6, 6}});
  MFshortType* e = MaxFitEntryAt(f.ws.Particles, 6, 6);
  e->P = {0.91234f, 0.5f, 0.f};
  e->RefIndex = {2, 1, 0};
  auto info = PixelInfo(f.ws.User.Format, f.ws.Library, f.ws.Particles, 6, 6);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->RankLines, (std::vector<std::string>{"Wood - 0.9123", "PP ref - 0.5000"}));
  EXPECT_EQ(info->PixelLabel, "Pixel: [6, 6]");
  EXPECT_EQ(info->ParticleLabel, "Particle: Natural_2");
  EXPECT_EQ(info->GroupLabel, "Group: 3 - Cellulose");
  EXPECT_EQ(info->NumberLabel, "2");
  auto none = PixelInfo(f.ws.User.Format, f.ws.Library, f.ws.Particles, 10, 2);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->ParticleLabel, "Particle: No MP or natural material detected here");
  EXPECT_EQ(none->GroupLabel, "Group: -");
  EXPECT_FALSE(PixelInfo(f.ws.User.Format, f.ws.Library, f.ws.Particles, 16, 0));
  EXPECT_FALSE(PixelInfo(FormatSettings{}, ReferenceLibrary{}, ParticleState{}, 0, 0));
}

}  // namespace
}  // namespace pelora
