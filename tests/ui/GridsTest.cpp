// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>

#include "QtTestEnvironment.h"
#include "ui/AlignedStringGrid.h"
#include "ui/MainWindow.h"
#include "ui/QtHost.h"
#include "ui/RadioGroup.h"

namespace pelora::test {
namespace {

using ui::Alignment;

TEST(AlignedGrid, CellWinsOverColumnWhichWinsOverLeft) {
  Application();
  ui::TStringGrid g(13, 22, 0, 1);
  EXPECT_EQ(g.GetCellsAlignment(3, 1), Alignment::Left);
  g.SetColsDefaultAlignment(1, Alignment::Right);
  g.SetColsDefaultAlignment(1, Alignment::Center);
  EXPECT_EQ(g.GetColsDefaultAlignment(1), Alignment::Center);
  g.SetColsDefaultAlignment(2, Alignment::Center);
  g.SetCellsAlignment(2, 1, Alignment::Right);
  EXPECT_EQ(g.GetCellsAlignment(2, 1), Alignment::Right);
  EXPECT_EQ(g.GetCellsAlignment(2, 2), Alignment::Center);
  g.SetCellsAlignment(12, 1, Alignment::Right);
  EXPECT_EQ(g.GetCellsAlignment(1, 21), Alignment::Center);  // "12-1" and "1-21" are distinct keys
  struct Case {
    Alignment a;
    int x;
  } cases[] = {{Alignment::Left, 12},
               {Alignment::Right, 100 - 30 - 2},
               {Alignment::Center, (10 + 100 - 30) / 2}};
  for (const Case& c : cases) EXPECT_EQ(ui::TStringGrid::TextLeft(c.a, 10, 100, 30), c.x);
}

TEST(QtFilter, CaptionsKeepTheirNamesAndPatternsMatchBothCases) {
  EXPECT_EQ(ui::QtFilter("Converted FTIR image files (*.spe)|*.spe|Any file (*.*)|*.*"),
            "Converted FTIR image files (*.spe *.SPE);;Any file (*.*)");
  EXPECT_EQ(ui::QtFilter("Project file (*.ini)|*.INI"), "Project file (*.ini *.INI)");
  EXPECT_EQ(ui::QtFilterEntry("A (*.a)|*.a|B (*.b)|*.b", 2), "B (*.b *.B)");
}

TEST(MainWindowGrids, TheWeightsGridIsReadIntoProbWeights) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  w.SetDefaultsInStrGrid();
  EXPECT_EQ(w.StringGridWeights->Cell(0, 1), "0");
  EXPECT_EQ(w.StringGridWeights->Cell(2, 2), "1");
  w.StringGridWeights->SetCell(0, 1, "2");
  w.StringGridWeights->SetCell(1, 1, "");
  w.StringGridWeights->SetCell(2, 2, "");
  f.ws.Library.ProbWeights[0][1] = 7;
  f.ws.Library.ProbWeights[1][2] = 5;
  // "Ranges for spectral fitting" redraws the ranges, which reads the weights.
  w.SpecFitRadioGroup->Item(1)->click();
  EXPECT_FALSE(f.ws.Library.UseAllSpectraRange);
  EXPECT_FLOAT_EQ(f.ws.Library.ProbWeights[0][0], 2);
  EXPECT_FLOAT_EQ(f.ws.Library.ProbWeights[0][1], 7);  // empty: unchanged
  EXPECT_FLOAT_EQ(f.ws.Library.ProbWeights[0][2], 1);
  EXPECT_FLOAT_EQ(f.ws.Library.ProbWeights[1][2], 0);  // empty 2nd with second derivatives: 0
  f.ws.User.Settings.Include2ndDerivative = false;
  f.ws.Library.ProbWeights[1][2] = 5;
  w.CheckwRangeActive();
  EXPECT_FLOAT_EQ(f.ws.Library.ProbWeights[1][2], 5);
  w.StringGridWeights->SetCell(0, 2, "x");
  w.SpecFitRadioGroup->Item(0)->click();
  ASSERT_EQ(f.host.Messages.size(), 1u);
}

TEST(MainWindowGrids, PixelCellsMustBeIntegers) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  w.ShowSpecForPixelStringGrid->SetCell(0, 0, "12");
  w.ShowSpecForPixelStringGrid->SetCell(1, 0, "1.5");
  QTest::mouseClick(w.ShowSpectrumSpeedButton, Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(f.host.Messages[0], "The values in the grid must be integer numbers");
  EXPECT_EQ(f.desktop->View.MapX, 12);
}

}  // namespace
}  // namespace pelora::test
