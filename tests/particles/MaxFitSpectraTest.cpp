// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MaxFitSpectra.h"

#include <gtest/gtest.h>

#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "particles/MaxFitMap.h"
#include "project/SampleFixture.h"
#include "support/TestHost.h"
#include "support/TestView.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

TEST(NoiseOfRange, ResidualOfAStraightLineFit) {
  const std::vector<float> x = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(NoiseOfRange(x, {1, 3, 5, 7, 9, 11}, 0, 6), 0.0);
  EXPECT_EQ(NoiseOfRange(x, {1, 3, 5, 7, 9, 11}, 0, 2), 0.0);  // fewer than three bands
  // 0, 1, 0, 1 against 0..3: Syy 1, Sxy 1, Sxx 5 -> sqrt((1 - 1/5) / 2).
  EXPECT_NEAR(NoiseOfRange(x, {0, 1, 0, 1, 0, 0}, 0, 4), std::sqrt(0.4), 1e-12);
}

TEST(FileNamePart, NoFoldersFromGroupNames) {
  EXPECT_EQ(FileNamePart("PE/PP"), "PE_PP");
  EXPECT_EQ(FileNamePart(".."), "_..");
  EXPECT_EQ(FileNamePart("Polyamide 6"), "Polyamide 6");
}

TEST(MaxFitSpecOut, BestPixelSpectraPerGroupOfMicroplasticParticles) {
  test::TempDir dir;
  const auto files = test::WriteSample(dir, "s1", {{0, 0}});
  Workspace ws;
  test::TestView view;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  TestHost host;
  ws.Mosaic.MachineDataFile = dir / "s1/MachineTypeData.ini";
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, files);
  ws.User.Settings.NoiseBoundaries = {1010.f, 1030.f};
  ws.Project.ProjectFileName = dir / "s1/p.ini";
  ws.Library.RefSpecGroup.resize(3);
  ws.Library.RefSpecGroup[0].Group = "pe";
  ws.Library.RefSpecGroup[1].Group = "pp";
  ws.Library.RefSpecGroup[2].Group = "wood";
  ws.Particles.MaxFitIndex.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN, -1);
  auto entry = [&](int x, int y, float p) {
    MFshortType& e = AddMaxFitEntry(ws.Particles, x, y);
    e.P = {p};
    e.RefIndex = {0};
  };
  entry(3, 3, 0.5f);
  entry(4, 4, 0.9f);
  entry(10, 10, 0.95f);
  aMPtype plastic, natural;
  plastic.MP = true;
  plastic.GroupIndex = 0;
  plastic.MPnumber = 0;
  plastic.x = {3, 4};
  plastic.y = {3, 4};
  natural.GroupIndex = 2;
  natural.MPnumber = -1;
  natural.x = {10};
  natural.y = {10};
  ws.Particles.MPlist = {plastic, natural};

  const auto written = MaxFitSpecOut(ws.User, ws.Mosaic, ws.Tile, ws.Library, ws.Particles,
                                     ws.Project, host, view.MapX, view.MapY);
  ASSERT_EQ(written, (std::vector<std::string>{dir / "s1/pe_raw.csv", dir / "s1/pe_1st.csv",
                                               dir / "s1/pe_2nd.csv"}));
  EXPECT_EQ(view.MapX, 4);
  EXPECT_EQ(view.MapY, 4);
  const auto lines = ReadTextLines(written[0]);
  ASSERT_EQ(lines.size(), 6u + 40u);
  EXPECT_EQ(lines[0], "Polymer type,pe");
  EXPECT_EQ(lines[1], "Found in project," + ws.Project.ProjectFileName);
  EXPECT_EQ(lines[2], "Number of particles,1");
  EXPECT_EQ(lines[3], "R score,0.900");
  EXPECT_EQ(lines[5], "Wavenumber,0");
  EXPECT_EQ(lines[6], "1000.000," + FormatGeneral(2.f * test::PE(0) + 0.3f, '.'));
  // Noise over the bands 1010 to 1030 of the raw spectrum.
  std::vector<float> y;
  for (int b = 0; b < 40; ++b) y.push_back(2.f * test::PE(b) + 0.3f);
  EXPECT_EQ(lines[4], "RMS noice," + FormatGeneral(NoiseOfRange(ws.Mosaic.WaveNo, y, 5, 16), '.'));
  EXPECT_NE(lines[4], "RMS noice,0");

  // Names that a spreadsheet would run as formulas are written as text.
  ws.Library.RefSpecGroup[0].Group = "=pe";
  ws.Project.ProjectFileName = "-p.ini";
  const auto named = MaxFitSpecOut(ws.User, ws.Mosaic, ws.Tile, ws.Library, ws.Particles,
                                   ws.Project, host, view.MapX, view.MapY);
  ASSERT_EQ(named.size(), 3u);
  const auto text = ReadTextLines(named[0]);
  EXPECT_EQ(text[0], "Polymer type,'=pe");
  EXPECT_EQ(text[1], "Found in project,'-p.ini");
}

}  // namespace
}  // namespace pelora
