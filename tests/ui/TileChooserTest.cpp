// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "QtTestEnvironment.h"
#include "ui/TileChooserWindow.h"

namespace pelora::test {
namespace {

// A 3 x 2 mosaic of tile positions, all shown.
void ThreeByTwo(Workspace& ws) {
  ws.Mosaic.FPAsize = 16;
  ws.Mosaic.FPAtiles.resize(6);
  ws.Mosaic.mTileMaxRel = 2;
  ws.Mosaic.nTileMaxRel = 1;
  ws.Mosaic.ActiveTiles.Resize(3, 2, 1);
  ws.Mosaic.ActiveMmax = 2;
  ws.Mosaic.ActiveNmax = 1;
}

QPoint CellPoint(ui::TileChooserWindow& t, int m, int n) {
  return QPoint(static_cast<int>(t.Chart->xAxis->coordToPixel(m)),
                static_cast<int>(t.Chart->yAxis->coordToPixel(n)));
}

TEST(TileChooser, ClicksCycleACellAndOkGivesTheBox) {
  DesktopFixture f;
  ThreeByTwo(f.ws);
  ui::TileChooserWindow& t = *f.desktop->TileChooser;
  t.show();
  t.Chart->replot();
  EXPECT_EQ(t.XhighSpinEdit->value(), 2);
  EXPECT_EQ(t.YhighSpinEdit->value(), 1);
  for (int k = 0; k < 3; ++k) {
    QTest::mouseClick(t.Chart, Qt::LeftButton, {}, CellPoint(t, 2, 1));
    EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(2, 1), (1 + k + 1) % 3);
  }
  EXPECT_EQ(t.UseTilesSeries->data()->cell(2, 1), 1.0);
  QTest::mouseClick(t.ClearBitBtn, Qt::LeftButton);
  QTest::mouseClick(t.Chart, Qt::LeftButton, {}, CellPoint(t, 2, 1));
  QTest::mouseClick(t.OKBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.ws.Mosaic.ActiveMmin, 2);
  EXPECT_EQ(f.ws.Mosaic.ActiveMmax, 2);
  EXPECT_EQ(f.ws.Mosaic.ActiveNmin, 1);
  EXPECT_EQ(f.ws.Mosaic.ActiveNmax, 1);
  EXPECT_FALSE(t.isVisible());
}

TEST(TileChooser, SelectRangeKeepsTheThirdMarkOutside) {
  DesktopFixture f;
  ThreeByTwo(f.ws);
  f.ws.Mosaic.ActiveTiles.At(2, 1) = 2;
  ui::TileChooserWindow& t = *f.desktop->TileChooser;
  t.FormShow();
  t.XlowSpinEdit->setValue(0);
  t.XhighSpinEdit->setValue(1);
  t.YlowSpinEdit->setValue(0);
  t.YhighSpinEdit->setValue(0);
  QTest::mouseClick(t.SelectRangeBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(0, 0), 1);
  EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(1, 0), 1);
  EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(0, 1), 0);
  EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(2, 0), 0);
  EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(2, 1), 2);
  QTest::mouseClick(t.OKBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.ws.Mosaic.ActiveMmax, 1);
  EXPECT_EQ(f.ws.Mosaic.ActiveNmax, 0);
  // Nothing shown: the box is the first tile position.
  QTest::mouseClick(t.ClearBitBtn, Qt::LeftButton);
  QTest::mouseClick(t.OKBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.ws.Mosaic.ActiveMmax + f.ws.Mosaic.ActiveNmax + f.ws.Mosaic.ActiveMmin +
                f.ws.Mosaic.ActiveNmin,
            0);
  QTest::mouseClick(t.SelectAllBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.ws.Mosaic.ActiveTiles.At(2, 1), 1);
}

}  // namespace
}  // namespace pelora::test
