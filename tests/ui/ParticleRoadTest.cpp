// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "core/TextFile.h"
#include "demo/DemoSample.h"
#include "particles/MapCells.h"
#include "particles/MaxFitMap.h"
#include "particles/ParticleFile.h"
#include "particles/ParticleReport.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/HeatMapWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"

namespace pelora::test {
namespace {

std::string Bytes(const std::string& path) {
  const auto b = ReadWholeFile(path);
  return std::string(b.begin(), b.end());
}

// The chart position (in widget pixels) of the centre of map pixel (x, y).
QPoint ChartPoint(const ui::MPmapWindow& m, const Workspace& ws, int x, int y) {
  const double r = ws.Mosaic.FPAresolution;
  return QPoint(static_cast<int>(m.autoMPChart->xAxis->coordToPixel((x + 0.5) * r)),
                static_cast<int>(m.autoMPChart->yAxis->coordToPixel((y + 0.5) * r)));
}

// A demo sample analysed through the main window, with its project saved.
struct AnalysedDesktop : DesktopFixture {
  AnalysedDesktop() {
    sample = LoadDemo(*this, "demo", 2, 2, 64, 200);
    ui::MainWindow& w = *desktop->Main;
    host.SaveAnswers.push_back(dir / "demo/project.ini");
    QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  }
  ui::MPmapWindow& Map() { return *desktop->MPmap; }
  void Click(int x, int y) {
    ui::MPmapWindow& m = Map();
    QTest::mouseClick(m.autoMPChart, Qt::LeftButton, Qt::NoModifier, ChartPoint(m, ws, x, y));
  }
  DemoSample sample;
};

// The whole particle road with the mouse and keys: detection, the map, edits, the
// table, the reports and the particle file, checked against the core's own writers.
TEST(ParticleRoad, FromDetectionToReportsAndParticleFile) {
  AnalysedDesktop f;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ui::MainWindow& w = *f.desktop->Main;
  ASSERT_TRUE(w.CommandButtons->AutoDetectBitBtn()->isEnabled());
  QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
  ui::MPmapWindow& m = f.Map();
  ASSERT_TRUE(m.isVisible());
  m.WhatToFindRadioGroup->Item(1)->click();  // all particles
  QTest::mouseClick(m.VEXpipelineCalculateBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_GE(f.ws.Particles.MPlist.size(), 3u);
  EXPECT_TRUE(f.desktop->View.MPmapShown);
  EXPECT_EQ(f.host.States.back(), "Finished");

  // The map shows every particle in its reference's palette colour, on white.
  const MapArea area = ActiveArea(f.ws.Mosaic);
  const Map2D<int> expected =
      ComposeCells(area, ParticleMapCells(f.ws.User.Settings, f.ws.Mosaic, f.ws.Particles,
                                          ParticleChoice::AllParticles));
  int particleCells = 0, wrong = 0;
  for (int x = area.x0; x <= area.x1; ++x)
    for (int y = area.y0; y <= area.y1; ++y) {
      wrong += m.CellAt(x, y) != expected(x - area.x0, y - area.y0);
      particleCells += m.CellAt(x, y) > 0;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(particleCells, 0);
  const aMPtype& last = f.ws.Particles.MPlist.back();  // drawn last, so no later particle covers it
  EXPECT_EQ(m.CellAt(last.x[0], last.y[0]), ParticleCellValue(f.ws.User.Settings, last));
  EXPECT_DOUBLE_EQ(m.AutoMPmapSeries->data()->cell(last.x[0] - area.x0, last.y[0] - area.y0),
                   ParticleCellValue(f.ws.User.Settings, last));
  const auto& palette = m.Palette();
  ASSERT_TRUE(f.ws.User.Settings.JoinParticlesInGroups);  // the default: a colour per group
  ASSERT_EQ(palette.size(), f.ws.Library.RefSpecGroup.size() + 1);
  for (std::size_t g = 0; g < f.ws.Library.RefSpecGroup.size(); ++g) {
    EXPECT_EQ(palette[g + 1].colour, f.ws.Library.RefSpecGroup[g].c);
    EXPECT_EQ(static_cast<QCPPlottableLegendItem*>(m.autoMPChart->legend->item(static_cast<int>(g)))
                  ->plottable()
                  ->name()
                  .toStdString(),
              f.ws.Library.RefSpecGroup[g].Group.substr(0, 25));
  }
  EXPECT_EQ(m.autoMPChart->legend->itemCount(), static_cast<int>(f.ws.Library.RefSpecGroup.size()));

  // A click on a particle's best pixel: labels, ranking and the main window's reference.
  aMPtype first = f.ws.Particles.MPlist[0];
  f.Click(static_cast<int>(first.maxX), static_cast<int>(first.maxY));
  EXPECT_EQ(f.desktop->View.MapX, static_cast<int>(first.maxX));
  EXPECT_EQ(f.desktop->View.MapY, static_cast<int>(first.maxY));
  EXPECT_EQ(m.ijLabel->text().toStdString(),
            "Pixel: [" + std::to_string(first.maxX) + ", " + std::to_string(first.maxY) + "]");
  EXPECT_GE(m.RankSpectraListBox->count(), 1);
  EXPECT_EQ(w.RefList->List()->currentRow(), static_cast<int>(first.RefIndex));

  // Ctrl then E takes the pixel out of the particle; the cell turns to the background.
  const int before = (static_cast<std::int32_t>(first.x.size()) - 1);
  QTest::keyClick(m.autoMPChart, Qt::Key_Control);
  QTest::keyClick(m.autoMPChart, Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), before - 1);
  EXPECT_EQ(m.CellAt(f.desktop->View.MapX, f.desktop->View.MapY), 0);
  // Ctrl then I puts it back into the particle it touches.
  QTest::keyClick(m.autoMPChart, Qt::Key_Control);
  QTest::keyClick(m.autoMPChart, Qt::Key_I, Qt::ControlModifier);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1), before);
  EXPECT_EQ(m.CellAt(f.desktop->View.MapX, f.desktop->View.MapY),
            ParticleCellValue(f.ws.User.Settings, f.ws.Particles.MPlist[0]));

  // Join the second particle into the first.
  const std::uint32_t count = f.ws.Particles.MPlist.size();
  const aMPtype second = f.ws.Particles.MPlist[1];
  QTest::mouseClick(m.JoinParticlesSpeedButton, Qt::LeftButton);
  EXPECT_EQ(m.CoreParticleLabel->text().toStdString(), "Core particle: 0");
  f.Click(second.x[0], second.y[0]);
  QTest::mouseClick(m.AddThisParticleSpeedButton, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.ws.Particles.MPlist.size(), count - 1);
  EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1),
            (static_cast<std::int32_t>(first.x.size()) - 1) +
                (static_cast<std::int32_t>(second.x.size()) - 1) + 1);
  EXPECT_EQ(m.CellAt(second.x[0], second.y[0]),
            ParticleCellValue(f.ws.User.Settings, f.ws.Particles.MPlist[0]));

  // The table: a row click zooms the map to its particle.
  QTest::mouseClick(m.ShowMPtableBitBtn, Qt::LeftButton);
  ui::ParticleTableWindow& t = *f.desktop->ParticleTable;
  ASSERT_TRUE(t.isVisible());
  t.AllOrMPRadioGroup->Item(1)->click();
  ASSERT_EQ(t.MPfoundStringGrid->rowCount(), static_cast<int>(f.ws.Particles.MPlist.size()) + 2);
  t.MPfoundStringGrid->setCurrentCell(2, 0);
  const aMPtype& row2 = f.ws.Particles.MPlist[1];
  EXPECT_EQ(f.desktop->View.MapX, static_cast<int>(row2.maxX));
  EXPECT_EQ(f.desktop->View.MapY, static_cast<int>(row2.maxY));
  EXPECT_FALSE(f.desktop->View.CrossHairOverview);
  EXPECT_EQ(m.CellAt(row2.x[0], row2.y[0]), ParticleCellValue(f.ws.User.Settings, row2));
  EXPECT_EQ(m.CellAt(f.ws.Particles.MPlist[0].x[0], f.ws.Particles.MPlist[0].x[0]),
            -1);  // outside the box
  EXPECT_EQ(w.RefList->List()->currentRow(), static_cast<int>(row2.RefIndex));

  // The reports and the particle file equal what the core writes for the same list.
  const std::string csv = f.dir / "out/report.txt";  // the extension becomes .csv
  std::filesystem::create_directories(f.dir / "out");
  f.host.SaveAnswers.push_back(csv);
  QTest::mouseClick(t.MakeCSVBitBtn, Qt::LeftButton);
  EXPECT_EQ(Bytes(f.dir / "out/report.csv"),
            Utf8ToCp1252(ParticleReportText(f.ws.User, f.ws.Mosaic, f.ws.Library, f.ws.Particles,
                                            /*includeNatural=*/true)));
  f.host.SaveAnswers.push_back(f.dir / "out/pixels");
  QTest::mouseClick(t.ExportXYallParticlesBitBtn, Qt::LeftButton);
  EXPECT_EQ(Bytes(f.dir / "out/pixels.csv"),
            Utf8ToCp1252(ParticlePixelsText(f.ws.User, f.ws.Mosaic, f.ws.Library, f.ws.Particles)));
  // The best spectra of every group with microplastic particles, beside the tiles.
  QTest::mouseClick(t.MaxFitSpecOutBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const std::string tiles = std::filesystem::path(f.sample.TileFiles[0]).parent_path();
  const aMPtype& mp0 = f.ws.Particles.MPlist[0];
  ASSERT_TRUE(mp0.MP);
  const std::string group = f.ws.Library.RefSpecGroup[mp0.GroupIndex].Group;
  for (const char* suffix : {"_raw.csv", "_1st.csv", "_2nd.csv"})
    EXPECT_TRUE(std::filesystem::exists(tiles + "/" + group + suffix)) << group << suffix;
  const std::string pmp = f.dir / "out/particles.pmp";
  f.host.SaveAnswers.push_back(pmp);
  QTest::mouseClick(t.SaveMPtableBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const std::vector<aMPtype> saved = f.ws.Particles.MPlist;
  const std::vector<std::uint8_t> encoded = EncodeParticles(saved);
  EXPECT_EQ(Bytes(pmp), std::string(encoded.begin(), encoded.end()));

  // Another edit, then the file brings the saved list back and redraws the map.
  f.Click(saved[0].x[0], saved[0].y[0]);
  QTest::mouseClick(m.RemoveMPSpeedButton, Qt::LeftButton);
  EXPECT_EQ(f.ws.Particles.MPlist.size(), saved.size() - 1);
  EXPECT_EQ(t.MPfoundStringGrid->rowCount(), static_cast<int>(f.ws.Particles.MPlist.size()) + 2);
  f.host.OpenAnswers.push_back({pmp});
  QTest::mouseClick(m.LoadMPSpeedButton, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(f.ws.Particles.MPlist.size(), saved.size());
  EXPECT_EQ(EncodeParticles(f.ws.Particles.MPlist), EncodeParticles(saved));
  EXPECT_EQ(m.CellAt(saved[0].x[0], saved[0].y[0]),
            ParticleCellValue(f.ws.User.Settings, saved[0]));
  EXPECT_EQ(t.MPfoundStringGrid->rowCount(), static_cast<int>(saved.size()) + 2);
}

}  // namespace
}  // namespace pelora::test
