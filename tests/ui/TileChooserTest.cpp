// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "DemoDesktop.h"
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
  ws.Mosaic.mTileMin = 4;  // absolute tile numbers start anywhere
  ws.Mosaic.nTileMin = 7;
  for (std::size_t h = 0; h < 6; ++h) {
    ws.Mosaic.FPAtiles[h].mTile = static_cast<std::uint16_t>(4 + h / 2);
    ws.Mosaic.FPAtiles[h].nTile = static_cast<std::uint16_t>(7 + h % 2);
  }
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

// Each cell is drawn in the colour of its mark inside a border, with its tile's number
// counted from 1; the legend names the three colours.
TEST(TileChooser, CellsShowTheirMarkTheirBorderAndTheirNumber) {
  DesktopFixture f;
  ThreeByTwo(f.ws);
  f.ws.Mosaic.ActiveTiles.At(1, 0) = 0;
  f.ws.Mosaic.ActiveTiles.At(2, 1) = 2;
  ui::TileChooserWindow& t = *f.desktop->TileChooser;
  t.show();
  t.Chart->replot();
  ShotOf(t, "tile-chooser");
  const QImage image = t.Chart->toPixmap(t.Chart->width(), t.Chart->height(), 1.0).toImage();
  auto colourAt = [&](double m, double n) {
    return image.pixelColor(static_cast<int>(t.Chart->xAxis->coordToPixel(m)),
                            static_cast<int>(t.Chart->yAxis->coordToPixel(n)));
  };
  const struct { int m, n, mark; } cells[] = {{0, 0, 1}, {1, 0, 0}, {2, 1, 2}};
  for (const auto& c : cells) {
    // Off the number in the middle, inside the border.
    EXPECT_EQ(colourAt(c.m - 0.3, c.n + 0.3), ui::TileChooserWindow::CellColour(c.mark))
        << c.m << "," << c.n;
    EXPECT_NE(colourAt(c.m - 0.5, c.n), ui::TileChooserWindow::CellColour(c.mark))
        << "no border at " << c.m << "," << c.n;
  }
  // The three marks are told apart at a glance.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      const QColor x = ui::TileChooserWindow::CellColour(a),
                   y = ui::TileChooserWindow::CellColour(b);
      EXPECT_GT(std::abs(x.red() - y.red()) + std::abs(x.green() - y.green()) +
                    std::abs(x.blue() - y.blue()),
                150);
    }
  QStringList numbers;
  for (int k = 0; k < t.Chart->itemCount(); ++k)
    if (auto* text = qobject_cast<QCPItemText*>(t.Chart->item(k))) numbers << text->text();
  EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6"}));
  for (const char* words : {"shown in the overviews", "hidden", "marked (hidden)"})
    EXPECT_TRUE(t.Legend->text().contains(words)) << words;
  // Tab follows the controls row by row, as they are read.
  QWidget* expected[] = {t.XlowSpinEdit, t.XhighSpinEdit, t.SelectRangeBitBtn, t.ClearBitBtn,
                         t.YlowSpinEdit, t.YhighSpinEdit, t.SelectAllBitBtn,   t.OKBitBtn};
  for (std::size_t k = 1; k < std::size(expected); ++k) {
    // The next of the eight in the chain (a spin box's own line edit comes between).
    QWidget* next = expected[k - 1]->nextInFocusChain();
    while (std::find(std::begin(expected), std::end(expected), next) == std::end(expected))
      next = next->nextInFocusChain();
    EXPECT_EQ(next, expected[k]) << k;
  }
}

}  // namespace
}  // namespace pelora::test
