// SPDX-License-Identifier: GPL-3.0-or-later
// The particle table's confidence columns and its order by margin: a row of the sorted table
// still chooses its own particle.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "reports/ParticleConfidence.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"

namespace pelora::test {
namespace {

TEST(ParticleConfidenceTable, SortsByMarginAndARowStillChoosesItsParticle) {
  DesktopFixture f;
  LoadDemo(f, "demo", 2, 2, 64, 200);
  ui::MainWindow& w = *f.desktop->Main;
  f.host.SaveAnswers.push_back(f.dir / "demo/project.ini");
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
  ui::MPmapWindow& m = *f.desktop->MPmap;
  QTest::mouseClick(m.VEXpipelineCalculateBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  QTest::mouseClick(m.ShowMPtableBitBtn, Qt::LeftButton);
  ui::ParticleTableWindow& t = *f.desktop->ParticleTable;
  ui::TStringGrid& g = *t.MPfoundStringGrid;
  ASSERT_EQ(g.columnCount(), 15);
  EXPECT_EQ(g.CellText(12, 0), "Next material");
  EXPECT_EQ(g.CellText(13, 0), "Margin");
  EXPECT_EQ(g.CellText(14, 0), "Above threshold");
  const std::vector<aMPtype>& list = f.ws.Particles.MPlist;
  ASSERT_GE(list.size(), 3u);

  t.SortByMarginCheckBox->setChecked(true);
  g.scrollToItem(g.item(1, 14));
  ShotOf(t, "particle-table-by-margin");
  // The margins run upward; the first row is the particle of the smallest margin.
  double last = -1;
  int rowsWithMargin = 0;
  for (int row = 1; row < g.rowCount(); ++row) {
    const std::string cell = g.CellText(13, row);
    if (cell.empty()) continue;
    const double margin = std::stod(cell);
    EXPECT_GE(margin, last) << row;
    last = margin;
    ++rowsWithMargin;
  }
  // The table shows the plastic particles only.
  EXPECT_EQ(rowsWithMargin,
            std::count_if(list.begin(), list.end(), [](const aMPtype& mp) { return mp.MP; }));
  std::size_t closest = 0;
  double smallest = 2;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!list[k].MP) continue;
    const auto c = ConfidenceOf(f.ws.Library, f.ws.Particles, list[k]);
    ASSERT_TRUE(c);
    if (c->Margin < smallest) {
      smallest = c->Margin;
      closest = k;
    }
  }
  g.setCurrentCell(1, 0);
  EXPECT_EQ(f.desktop->View.MapX, static_cast<int>(list[closest].maxX));
  EXPECT_EQ(f.desktop->View.MapY, static_cast<int>(list[closest].maxY));

  // Unsorted again: the rows run in list order, the first row the first plastic particle.
  t.SortByMarginCheckBox->setChecked(false);
  g.setCurrentCell(2, 0);
  g.setCurrentCell(1, 0);
  const auto first =
      std::find_if(list.begin(), list.end(), [](const aMPtype& mp) { return mp.MP; });
  EXPECT_EQ(f.desktop->View.MapX, static_cast<int>(first->maxX));
  EXPECT_EQ(f.desktop->View.MapY, static_cast<int>(first->maxY));
}

}  // namespace
}  // namespace pelora::test
