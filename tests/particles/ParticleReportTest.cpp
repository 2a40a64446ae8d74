// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleReport.h"

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

aMPtype Made(bool mp, std::uint32_t RefIndex, std::uint32_t xMean, std::uint32_t yMean,
             int pixels) {
  aMPtype p;
  p.MP = mp;
  p.RefIndex = RefIndex;
  p.GroupIndex = RefIndex;
  p.xMean = xMean;
  p.yMean = yMean;
  for (int k = 0; k < pixels; ++k) {
    p.x.push_back(static_cast<std::int32_t>(xMean) + k);
    p.y.push_back(static_cast<std::int32_t>(yMean));
  }
  p.maxP = 0.8765f;
  p.MajorDim = 2.0f;
  p.MinorDim = 1.5f;
  p.FeretMin = 1.0f;
  p.Volume = 1234.5678f;
  p.Mass = 2345.678f;
  return p;
}

// Three particles, the second natural.
Workspace ReportWorkspace(char decimal) {
  Workspace ws;
  ws.User.Format.DecimalSeparator = decimal;
  ws.Mosaic.FPAresolution = 5.6f;  // no exact halves in the printed figures
  RefSpecType pe, cell;
  pe.Heading = "LDPE film";
  pe.Group = "PE";
  cell.Heading = "Cotton";
  cell.Group = "Cellulose";
  ws.Library.RefSpec = {pe, cell};
  ws.Particles.MPlist = {Made(true, 0, 12, 34, 1), Made(false, 1, 20, 5, 3),
                         Made(true, 0, 40, 41, 2)};
  ws.Particles.MPlist[0].MPnumber = 0;
  ws.Particles.MPlist[1].MPnumber = -1;
  ws.Particles.MPlist[2].MPnumber = 1;
  for (std::uint32_t j = 0; j < 3; ++j) ws.Particles.MPlist[j].ParticleNumber = j;
  return ws;
}

TEST(ShowParticles, RowsOfBothChoices) {
  const Workspace ws = ReportWorkspace('.');
  const ParticleTable only =
      ShowParticles(ws.User, ws.Mosaic, ws.Library, ws.Particles, ParticleChoice::OnlyMP);
  ASSERT_EQ(only.RowCount(), 3);
  EXPECT_EQ(only.Rows[0][0], "MP_1");
  EXPECT_EQ(only.Rows[1][0], "MP_2");
  EXPECT_EQ(only.RowParticle, (std::vector<int>{0, 2}));
  const ParticleTable all =
      ShowParticles(ws.User, ws.Mosaic, ws.Library, ws.Particles, ParticleChoice::AllParticles);
  ASSERT_EQ(all.RowCount(), 5);
  EXPECT_EQ(all.Rows[0][0], "MP_1");
  EXPECT_EQ(all.Rows[1][0], "Natural_1");
  EXPECT_EQ(all.Rows[2][0], "MP_2");
  EXPECT_EQ(all.Rows[3], TableRow{});
  EXPECT_EQ(all.Header[3], "Group");
  EXPECT_EQ(all.Header[6], "Area on map [\u03BCm\u00B2]");
  // The 12 cells, with ";" between coordinates on a decimal point system.
  EXPECT_EQ(only.Rows[0], (TableRow{"MP_1", "[12;34]", "[67;190]", "PE", "0.877", "1", "31.4",
                                    "11.2", "8.4", "5.6", "1234.568", "2.34568"}));
  EXPECT_EQ(all.Rows[0][10], "1235");
  EXPECT_EQ(all.Rows[0][11], "2.346");
  const ParticleTable none = ShowParticles(UserSettings{}, MosaicState{}, ReferenceLibrary{},
                                           ParticleState{}, ParticleChoice::OnlyMP);
  EXPECT_EQ(none.RowCount(), 2);
}

TEST(ShowParticles, DecimalCommaAndMaterialNames) {
  Workspace ws = ReportWorkspace(',');
  ws.User.Settings.JoinParticlesInGroups = false;
  const ParticleTable t =
      ShowParticles(ws.User, ws.Mosaic, ws.Library, ws.Particles, ParticleChoice::AllParticles);
  EXPECT_EQ(t.Header[3], "Material");
  EXPECT_EQ(t.Rows[0][1], "[12,34]");
  EXPECT_EQ(t.Rows[0][3], "LDPE film");
  EXPECT_EQ(t.Rows[0][4], "0,877");
}

TEST(MakeCSVofMP, LayoutWithBothSeparators) {
  struct Case {
    char decimal;
    std::string header, first, natural;
  };
  const std::vector<Case> cases = {
      {'.',
       "Identifier,Coord. [pixels],Coord. [\xB5m],Max score,Group,No. of pixels [-],Area on map "
       "[\xB5m\xB2],"
       "Major dim [\xB5m],Minor dim [\xB5m],Feret min [\xB5m],Volume [\xB5m\xB3],Mass [ng]",
       "MP_1,[12.34],[67.190],0.877,PE,1,31.4,11.2,8.4,5.6,1234.568,2.34568",
       "Natural_1,[20.5],[112.28],0.877,Cellulose,3,94.1,11.2,8.4,5.6,1234.568,2.34568"},
      {',',
       "Identifier;Coord. [pixels];Coord. [\xB5m];Max score;Group;No. of pixels [-];Area on map "
       "[\xB5m\xB2];"
       "Major dim [\xB5m];Minor dim [\xB5m];Feret min [\xB5m];Volume [\xB5m\xB3];Mass [ng]",
       "MP_1;[12,34];[67,190];0,877;PE;1;31,4;11,2;8,4;5,6;1234,568;2,34568",
       "Natural_1;[20,5];[112,28];0,877;Cellulose;3;94,1;11,2;8,4;5,6;1234,568;2,34568"},
  };
  for (const Case& c : cases) {
    const Workspace ws = ReportWorkspace(c.decimal);
    test::TempDir dir;
    MakeCSVofMP(ws.User, ws.Mosaic, ws.Library, ws.Particles, dir / "r.csv", true);
    const std::string bytes = test::ReadBytes(dir / "r.csv");
    const std::string expected =
        c.header + "\r\n" + c.first + "\r\n" +
        (c.decimal == '.' ? "MP_2,[40.41],[224.230]" : "MP_2;[40,41];[224,230]");
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    EXPECT_NE(bytes.find("\r\n" + c.natural + "\r\n"), std::string::npos);
    // Natural particles come after every microplastic one.
    EXPECT_LT(bytes.find("MP_2"), bytes.find("Natural_1"));
    MakeCSVofMP(ws.User, ws.Mosaic, ws.Library, ws.Particles, dir / "m.csv", false);
    EXPECT_EQ(test::ReadBytes(dir / "m.csv").find("Natural_"), std::string::npos);
  }
}

TEST(ExportParticlePixels, OneLinePerPixelThenAnEmptyLine) {
  const Workspace ws = ReportWorkspace('.');
  const std::vector<std::string> lines =
      SplitLines(ParticlePixelsText(ws.User, ws.Mosaic, ws.Library, ws.Particles));
  ASSERT_EQ(lines.size(), 1u + (1 + 1) + (3 + 1) + (2 + 1));
  EXPECT_EQ(lines[0],
            "Material group,Material group,MP or not,No of pixels,Area on map [\u00B5m\u00B2],"
            "Major dimension [\u00B5m],Minor dimension [\u00B5m],Volume [\u00B5m\u00B3],Mass "
            "[ng],x [pixel],"
            "y [pixel],x [\u00B5m],y [\u00B5m]");
  EXPECT_EQ(lines[1],
            "PE,0,True,1,31.3599989318848,11.1999998092651,8.39999985694885,1234.56774902344,2."
            "34567797851563,"
            "12,34,67.1999988555908,190.399996757507");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].substr(0, 22), "Cellulose,1,False,3,94");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 39), ",22,5,123.199997901917,27.9999995231628");
  EXPECT_EQ(lines[6], "");
  test::TempDir dir;
  ExportParticlePixels(ws.User, ws.Mosaic, ws.Library, ws.Particles, dir / "x.csv");
  EXPECT_NE(test::ReadBytes(dir / "x.csv").find("[\xB5m\xB2]"), std::string::npos);
}

TEST(BatchReportName, BesideTheProject) {
  EXPECT_EQ(BatchReportName("/data/run/sample A.ini"), "/data/run/sample A_Particles found.csv");
}

}  // namespace
}  // namespace pelora

namespace pelora {
namespace {

TEST(SelectTableRow, ZoomBoxAndCells) {
  Workspace ws = ReportWorkspace('.');
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 48;
  ws.Particles.MPlist[2].maxX = 41;
  ws.Particles.MPlist[2].maxY = 41;
  // "Show only MP": row 2 is MP_2, the third particle (pixels (40, 41) and (41, 41)).
  auto z = SelectTableRow(ws.User.Settings, ws.Mosaic, ws.Particles, ParticleChoice::OnlyMP, 2);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->Particle, 2);
  EXPECT_EQ(z->MapX, 41);
  EXPECT_EQ(z->X0, 30);
  EXPECT_EQ(z->X1, 47);  // 41 is not below 48 - 9: the last pixel
  EXPECT_EQ(z->Y0, 31);
  EXPECT_EQ(z->Y1, 47);
  EXPECT_EQ(z->Cells.size(), 18u * 17u + 2u);
  EXPECT_EQ(z->Cells.back()[2], 1);
  // "Show all particles": row 2 is the natural particle at (20..22, 5): lower bound 5 -> 0.
  z = SelectTableRow(ws.User.Settings, ws.Mosaic, ws.Particles, ParticleChoice::AllParticles, 2);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->Particle, 1);
  EXPECT_EQ(z->Y0, 0);
  EXPECT_EQ(z->X1, 31);
  EXPECT_FALSE(
      SelectTableRow(ws.User.Settings, ws.Mosaic, ws.Particles, ParticleChoice::AllParticles, 4));
  EXPECT_FALSE(
      SelectTableRow(ws.User.Settings, ws.Mosaic, ws.Particles, ParticleChoice::OnlyMP, 3));
}

}  // namespace
}  // namespace pelora
