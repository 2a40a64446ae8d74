// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/NumberFormat.h"
#include "demo/DemoSample.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ReferenceListPanel.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

// The whole road with the mouse: mosaic, library, analysis, another reference.
TEST(AnalysisRoad, AListClickAfterTheAnalysisShowsThatReferencesMap) {
  DesktopFixture f;
  LoadDemo(f, "demo", 2, 1, 16, 300);
  ui::MainWindow& w = *f.desktop->Main;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_GE(w.RefList->List()->count(), 2);
  EXPECT_EQ(w.RefList->List()->item(1)->checkState(), Qt::Checked);
  EXPECT_GT(w.Charts->SpecAChart()->RefOne->dataCount(), 0);
  EXPECT_EQ(w.StringGridWeights->Cell(1, 1), "1");

  f.host.SaveAnswers.push_back(std::nullopt);  // no project: the files stay temporary
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_TRUE(f.ws.Analysis.ProbMapLoaded);
  EXPECT_EQ(f.host.States.back().rfind("analysed 512 of 512 covered pixels", 0), 0u)
      << f.host.States.back();
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  EXPECT_TRUE(h.isVisible());
  ASSERT_EQ(h.Grid().nx, 32);

  w.RefList->List()->setCurrentRow(1);
  EXPECT_EQ(f.desktop->View.SelRefSpec, 1u);
  EXPECT_EQ(f.ws.Analysis.ProbMapRefSpec, 1u);
  double differences = 0;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 16; ++y) {
      EXPECT_EQ(h.Grid().At(x, y), f.ws.Analysis.ProbMap.At(x, y).meanProb);
      differences +=
          std::fabs(h.HeatMapSeries->data()->cell(x, y) - f.ws.Analysis.ProbMap.At(x, y).meanProb);
    }
  EXPECT_EQ(differences, 0);
  const std::string prob = f.ws.Analysis.ProbFiles.at(1);
  // The analysis without a project is unsaved work: closing asks, and Discard lets it go.
  f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Discard);
  w.close();
  EXPECT_EQ(f.host.Questions.back(), "Save changes to 'Untitled'?");
  EXPECT_FALSE(std::filesystem::exists(prob));
}

// A pixel entry whose y is no number keeps its new x, while the charts stay on the pixel
// shown before: a list click then fills the grid and the score for that pixel.
TEST(AnalysisRoad, AListClickScoresThePixelTheChartsShow) {
  DesktopFixture f;
  LoadDemo(f, "demo", 2, 1, 16, 120);
  ui::MainWindow& w = *f.desktop->Main;
  f.host.SaveAnswers.push_back(std::nullopt);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.ws.Analysis.ProbMapLoaded);
  auto enter = [&](const char* x, const char* y) {
    w.ShowSpecForPixelStringGrid->SetCell(0, 0, x);
    w.ShowSpecForPixelStringGrid->SetCell(1, 0, y);
    QTest::mouseClick(w.ShowSpectrumSpeedButton, Qt::LeftButton);
  };
  enter("5", "6");
  // The analysis leaves the last tile's derivatives to be computed: the lower chart
  // shows them for the pixel entered.
  EXPECT_EQ(w.Charts->SpecBChart()->MapSpec->data()->size(), 120);
  ShotOf(w, "analysis-road-pixel");
  enter("20", "x");
  ASSERT_EQ(f.host.Messages.size(), 1u);
  ASSERT_EQ(f.desktop->View.MapX, 20);
  ASSERT_TRUE(f.ws.Library.RefSpec.at(1).ra[0]);

  w.RefList->List()->setCurrentRow(1);
  EXPECT_EQ(f.desktop->View.MapX, 20);  // the selection itself stays
  EXPECT_EQ(f.desktop->View.MapY, 6);
  const ProbabilityType &shown = f.ws.Analysis.ProbMap.At(5, 6),
                        &entered = f.ws.Analysis.ProbMap.At(20, 6);
  ASSERT_NE(shown.meanProb, entered.meanProb);
  const char sep = f.ws.User.Format.DecimalSeparator;
  EXPECT_EQ(f.desktop->HeatMap->ProbScoreLabel->text().toStdString(),
            FormatFixed(shown.meanProb, 4, sep));
  EXPECT_EQ(w.StringGridCorrelations->CellText(0, 1), FormatFixed(shown.rPearson[0][0], 3, sep));
  EXPECT_EQ(w.StringGridCorrelations->CellText(1, 1), FormatFixed(shown.Slope[0][0], 3, sep));
}

// "Abort process" during an analysis: the state says so and where, and the caption
// names no project, since none was written.
TEST(AnalysisRoad, AnAbortedAnalysisSaysSoAndClaimsNoProject) {
  DesktopFixture f;
  LoadDemo(f, "demo", 3, 1, 16, 120);
  ui::MainWindow& w = *f.desktop->Main;
  const QString caption = w.windowTitle();
  f.host.SaveAnswers.push_back(f.dir / "demo/aborted.ini");
  f.host.OnProcessEvents = [&](int) { f.ws.Process.AbortProcess = true; };
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  f.host.OnProcessEvents = nullptr;
  ASSERT_FALSE(f.host.States.empty());
  EXPECT_EQ(f.host.States.back().rfind("Analysis aborted after ", 0), 0u) << f.host.States.back();
  EXPECT_EQ(w.windowTitle(), caption);
  EXPECT_FALSE(std::filesystem::exists(f.dir / "demo/aborted.ini"));
}

}  // namespace
}  // namespace pelora::test
