// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's map exports and the command line's images are one figure: the same
// sample gives the same picture from either.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "support/CliProcess.h"
#include "ui/ChartContextMenu.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"

namespace pelora::test {
namespace {

CliRun Cli(const DesktopFixture& f, const std::string& args) {
  return RunCliLine(f.dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
}

TEST(FigureExport, DesktopAndCommandLineDrawTheSameMaps) {
  DesktopFixture f;
  LoadDemo(f, "s", 2, 1, 16, 120, 3);
  ui::MainWindow& w = *f.desktop->Main;
  const std::string project = f.dir / "s/p.ini";
  f.host.SaveAnswers.push_back(project);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];

  // The probability map of the second reference, from the heat map's menu.
  w.RefList->List()->setCurrentRow(1);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  f.host.SaveAnswers.push_back(f.dir / "desk-prob.png");
  ASSERT_TRUE(ui::ExportChartAs(*h.HeatMapChart, f.host, ui::ChartImageType::Png,
                                f.desktop->HeatMapFigureWriter()));
  const CliRun prob = Cli(f, "probmap --project '" + project + "' --ref 1 --png cli-prob.png");
  ASSERT_EQ(prob.status, 0) << prob.out << prob.err;
  const QImage deskProb(QString::fromStdString(f.dir / "desk-prob.png"));
  ASSERT_FALSE(deskProb.isNull());
  EXPECT_GT(deskProb.width(), h.Grid().nx);  // a figure with axes, not the bare cells
  EXPECT_TRUE(deskProb == QImage(QString::fromStdString(f.dir / "cli-prob.png")));

  // The MP map with its legend, from the export window.
  QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
  ui::MPmapWindow& m = *f.desktop->MPmap;
  QTest::mouseClick(m.VEXpipelineCalculateBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_GT(f.ws.Particles.MPlist.size(), 0u);
  ui::ExportMPmapWindow& e = *f.desktop->ExportMPmap;
  e.RadioGroup1->Item(4)->click();  // png
  f.host.SaveAnswers.push_back(f.dir / "desk-mp.png");
  QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const CliRun mp = Cli(f, "detect --project '" + project + "' --png cli-mp.png");
  ASSERT_EQ(mp.status, 0) << mp.out << mp.err;
  const QImage deskMap(QString::fromStdString(f.dir / "desk-mp.png"));
  ASSERT_FALSE(deskMap.isNull());
  EXPECT_TRUE(deskMap == QImage(QString::fromStdString(f.dir / "cli-mp.png")));
}

}  // namespace
}  // namespace pelora::test
