// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MapCells.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "particles/MaxFitMap.h"
#include "support/TestHost.h"
#include "support/TestView.h"

namespace pelora {
namespace {

struct MapFixture {
  Workspace ws;
  test::TestView view;
  TestHost host;
  MapFixture() {
    SetFPAsize(ws.Mosaic, 16);
    ws.Mosaic.FPAresolution = 5.0f;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 32;
    ws.Mosaic.ActiveMmin = 1;
    ws.Mosaic.ActiveMmax = 1;
    ws.Mosaic.ActiveNmin = 0;
    ws.Mosaic.ActiveNmax = 0;  // one tile: x 16..31, y 0..15
    ws.Particles.MaxFitIndex.Resize(32, 32, -1);
    RefSpecType a, b;
    a.Heading = "Polyethylene reference spectrum number one";
    a.GroupIndex = 0;
    a.MP = true;
    a.c = {1, 2, 3};
    b.Heading = "Wood";
    b.GroupIndex = 1;
    ws.Library.RefSpec = {a, b};
    ws.Library.RefSpecLoaded = true;
    ws.Library.RefSpecGroup.resize(2);
    ws.Library.RefSpecGroup[0].Group = "PE";
    ws.Library.RefSpecGroup[0].c = {10, 20, 30};
    ws.Library.RefSpecGroup[1].Group = "Cellulose";
  }
  void Add(std::uint32_t RefIndex, int x, int y, float major) {
    aMPtype mp;
    mp.RefIndex = RefIndex;
    mp.GroupIndex = ws.Library.RefSpec[RefIndex].GroupIndex;
    mp.MP = ws.Library.RefSpec[RefIndex].MP;
    mp.ParticleNumber = static_cast<std::uint32_t>(ws.Particles.MPlist.size());
    mp.x = {x};
    mp.y = {y};
    mp.MajorDim = major;
    AddMaxFitEntry(ws.Particles, x, y).ParticleNumber =
        static_cast<std::int32_t>(mp.ParticleNumber);
    ws.Particles.MPlist.push_back(mp);
  }
};

TEST(MPmapPalette, GroupsOrReferences) {
  MapFixture f;
  auto p = MPmapPalette(f.ws.User.Settings, f.ws.Library);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].colour, (Rgb{255, 255, 255}));
  EXPECT_EQ(p[1].text, "PE");
  EXPECT_EQ(p[1].colour, (Rgb{10, 20, 30}));
  f.ws.User.Settings.JoinParticlesInGroups = false;
  p = MPmapPalette(f.ws.User.Settings, f.ws.Library);
  EXPECT_EQ(p[1].text, "Polyethylene reference sp");  // cut to 25 characters
  EXPECT_EQ(p[1].colour, (Rgb{1, 2, 3}));
}

TEST(ShowAllMap, BackgroundThenParticlesOfTheChoice) {
  MapFixture f;
  f.Add(0, 20, 3, 1);
  f.Add(1, 21, 3, 1);
  const auto cells = ShowAllMap(
      f.ws.User.Settings, f.ws.Mosaic, f.ws.Particles, ParticleChoice::OnlyMP,
      {f.view.MPmapShown, f.view.MPmapShownChoice, f.view.CrossHairBox, f.view.CrossHairOverview});
  EXPECT_EQ(cells.size(), 256u + 1u);
  const Map2D<int> grid = ComposeCells(ActiveArea(f.ws.Mosaic), cells);
  EXPECT_EQ(grid(4, 3), 1);
  EXPECT_EQ(grid(5, 3), 0);
  EXPECT_TRUE(f.view.MPmapShown);
  EXPECT_EQ(f.view.CrossHairBox, (std::array<std::int32_t, 4>{16, 32, 0, 16}));
  // Switching to all particles adds the natural one.
  auto more =
      WhatToShowChanged(f.ws.User.Settings, f.ws.Mosaic, f.ws.Particles,
                        ParticleChoice::AllParticles, f.view.MPmapShown, f.view.MPmapShownChoice);
  EXPECT_EQ(ComposeCells(ActiveArea(f.ws.Mosaic), more)(5, 3), 2);
  EXPECT_TRUE(WhatToShowChanged(f.ws.User.Settings, f.ws.Mosaic, f.ws.Particles,
                                ParticleChoice::AllParticles, f.view.MPmapShown,
                                f.view.MPmapShownChoice)
                  .empty());
  // With references not joined in groups a particle carries its reference's palette value.
  f.ws.User.Settings.JoinParticlesInGroups = false;
  EXPECT_EQ(ParticleCellValue(f.ws.User.Settings, f.ws.Particles.MPlist[1]), 2);
}

TEST(ShowAllMap, Refusals) {
  MapFixture f;
  f.ws.Particles.MaxFitIndex.Clear();
  using testing::StrEq;
  using testing::ThrowsMessage;
  EXPECT_THAT(
      [&] {
        ShowAllMap(f.ws.User.Settings, f.ws.Mosaic, f.ws.Particles, ParticleChoice::OnlyMP,
                   {f.view.MPmapShown, f.view.MPmapShownChoice, f.view.CrossHairBox,
                    f.view.CrossHairOverview});
      },
      ThrowsMessage<RefusedError>(StrEq("Find MP before showing them")));
  f.ws.Mosaic.MosaicMaxM = 0;
  const std::string notLoaded =
      "Tiles must be loaded, references spectra must be loaded, regression must be run befor "
      "you can show MP";
  EXPECT_THAT(
      [&] {
        ShowAllMap(f.ws.User.Settings, f.ws.Mosaic, f.ws.Particles, ParticleChoice::OnlyMP,
                   {f.view.MPmapShown, f.view.MPmapShownChoice, f.view.CrossHairBox,
                    f.view.CrossHairOverview});
      },
      ThrowsMessage<RefusedError>(StrEq(notLoaded)));
  EXPECT_THAT(
      [&] {
        FilteredMap(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles,
                    ParticleChoice::OnlyMP,
                    {f.view.MPmapShown, f.view.MPmapShownChoice, f.view.CrossHairBox,
                     f.view.CrossHairOverview});
      },
      ThrowsMessage<RefusedError>(StrEq(notLoaded)));
  EXPECT_FALSE(f.view.MPmapShown);
}

TEST(SizeClassOf, Boundaries) {
  const std::vector<std::pair<double, int>> cases = {{0, 1},   {5.0, 1}, {5.01, 2}, {10, 2},
                                                     {20, 3},  {50, 4},  {100, 5},  {100.5, 6},
                                                     {150, 6}, {200, 7}, {200.1, 8}};
  for (auto [d, c] : cases) EXPECT_EQ(SizeClassOf(d), c) << d;
}

TEST(FilteredMap, SizeClassesAndGroups) {
  MapFixture f;
  f.Add(0, 20, 3, 1.0f);  // 5 µm: class 1
  f.Add(0, 22, 3, 1.2f);  // 6 µm: class 2
  f.Add(1, 24, 3, 1.0f);  // natural, 5 µm
  auto value = [&](int x) {
    return ComposeCells(ActiveArea(f.ws.Mosaic),
                        FilteredMap(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles,
                                    ParticleChoice::OnlyMP,
                                    {f.view.MPmapShown, f.view.MPmapShownChoice,
                                     f.view.CrossHairBox, f.view.CrossHairOverview}))(x - 16, 3);
  };
  f.ws.Particles.ShowSizeClass.fill(false);  // before any OK: background only
  EXPECT_EQ(value(20), 0);
  EXPECT_EQ(value(22), 0);
  f.ws.Particles.ShowSizeClass[1] = true;
  EXPECT_EQ(value(20), 1);
  EXPECT_EQ(value(22), 0);
  EXPECT_EQ(value(24), 2);  // natural particles are drawn when their group is shown
  f.ws.Library.RefSpecGroup[1].ShowIt = false;
  EXPECT_EQ(value(24), 0);
  f.ws.Particles.ShowSizeClass[0] = true;
  EXPECT_EQ(value(22), 1);
  f.ws.Particles.MPlist.clear();
  EXPECT_TRUE(FilteredMap(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles,
                          ParticleChoice::OnlyMP,
                          {f.view.MPmapShown, f.view.MPmapShownChoice, f.view.CrossHairBox,
                           f.view.CrossHairOverview})
                  .empty());
}

}  // namespace
}  // namespace pelora
