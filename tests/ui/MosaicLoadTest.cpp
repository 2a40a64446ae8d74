// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "MosaicFixture.h"
#include "QtTestEnvironment.h"
#include "ui/AlignedStringGrid.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/PixelInfoPanel.h"
#include "ui/RadioGroup.h"
#include "ui/SpectrumChart.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

TEST(MosaicLoad, TheButtonFillsTheChartsAndTheHeatMap) {
  DesktopFixture f;
  std::vector<std::string> files = WriteMosaic(f.dir, 2, 1);
  f.host.OpenAnswers.push_back(files);
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(f.host.Dialogs.size(), 1u);
  EXPECT_EQ(f.host.Dialogs[0].Filter,
            "Converted FTIR image files (*.spe)|*.spe|Any file (*.*)|*.*");
  EXPECT_TRUE(f.host.Dialogs[0].MultiSelect);
  EXPECT_TRUE(w.windowTitle().contains(" - Mosaic loaded: "));
  EXPECT_EQ(f.ws.Mosaic.MosaicMaxM, 32);
  EXPECT_EQ(w.Charts->SpecAChart()->MapSpec->dataCount(), 210);
  EXPECT_EQ(w.Charts->SpecBChart()->MapSpec->dataCount(), 210);  // second derivative
  EXPECT_EQ(f.host.States.back(), "Finished");

  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  EXPECT_TRUE(f.desktop->View.HeatMapShown);
  EXPECT_TRUE(h.isVisible());
  ASSERT_EQ(h.Grid().nx, 32);
  ASSERT_EQ(h.Grid().ny, 16);
  EXPECT_FLOAT_EQ(h.Grid().At(17, 3), MosaicValue(1, 0, 200, 1, 3));
  EXPECT_FLOAT_EQ(h.HeatMapSeries->data()->cell(17, 3), MosaicValue(1, 0, 200, 1, 3));
  h.hide();
}

TEST(MosaicLoad, AHeatMapClickSelectsThePixelUnderThePointer) {
  DesktopFixture f;
  std::vector<std::string> files = WriteMosaic(f.dir, 4, 1);
  f.host.OpenAnswers.push_back(files);
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  ASSERT_FLOAT_EQ(f.ws.Mosaic.FPAresolution, 5.5f);
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  h.resize(800, 800);
  h.HeatMapChart->replot();
  // The pointer at 100.0 and 20.0 micrometres.
  const QPoint p(static_cast<int>(std::lround(h.HeatMapChart->xAxis->coordToPixel(100.2))),
                 static_cast<int>(std::lround(h.HeatMapChart->yAxis->coordToPixel(20.2))));
  QTest::mouseClick(h.HeatMapChart, Qt::LeftButton, {}, p);
  EXPECT_EQ(f.desktop->View.MapX, 18);
  EXPECT_EQ(f.desktop->View.MapY, 3);
  EXPECT_DOUBLE_EQ(h.xProbSeries->data()->at(0)->key, 101.75);
  EXPECT_EQ(f.ws.Mosaic.nFPAtile, 1u);
  EXPECT_EQ(f.ws.Tile.TileI, 2);
  EXPECT_EQ(w.PixelInfo->MapIJText(), "[i,i] coordinates, map: [18,3]");
  EXPECT_EQ(w.PixelInfo->TileIJText(), "[i,j] coordinates, tile: [2,3]");
  EXPECT_EQ(w.TileNameLabel->text(), "s_xy_0001_0000.spe");
  EXPECT_DOUBLE_EQ(w.Charts->SpecAChart()->MapSpec->data()->at(200)->value,
                   MosaicValue(1, 0, 200, 2, 3));

  // The arrow keys step the selection; a zoom drag restores the pixel before it.
  QTest::keyClick(h.HeatMapChart, Qt::Key_Right);
  EXPECT_EQ(f.desktop->View.MapX, 19);
  h.HeatMapChartClick(50, 50);
  EXPECT_EQ(f.desktop->View.MapX, 9);
  h.HeatMapChartZoom();
  EXPECT_EQ(f.desktop->View.MapX, 19);
  EXPECT_EQ(f.desktop->View.MapY, 3);
  h.hide();
}

// The labels, the tile name, the cross-hair and the selection tell of the pixel the
// chart shows, also after an entry that shows none.
TEST(MosaicLoad, TypedPixelLabelsFollowTheChart) {
  DesktopFixture f;
  f.host.OpenAnswers.push_back(WriteMosaic(f.dir, 2, 1));  // map 32 x 16
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  auto enter = [&](const char* x, const char* y) {
    w.ShowSpecForPixelStringGrid->SetCell(0, 0, x);
    w.ShowSpecForPixelStringGrid->SetCell(1, 0, y);
    QTest::mouseClick(w.ShowSpectrumSpeedButton, Qt::LeftButton);
  };
  auto shown = [&] { return w.Charts->SpecAChart()->MapSpec->data()->at(200)->value; };
  enter("20", "3");
  EXPECT_EQ(w.TileNameLabel->text(), "s_xy_0001_0000.spe");
  enter("5", "6");
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(w.TileNameLabel->text(), "s_xy_0000_0000.spe");  // follows into the other tile
  EXPECT_EQ(w.PixelInfo->MapIJText(), "[i,i] coordinates, map: [5,6]");
  EXPECT_EQ(w.PixelInfo->TileIJText(), "[i,j] coordinates, tile: [5,6]");
  EXPECT_DOUBLE_EQ(shown(), MosaicValue(0, 0, 200, 5, 6));
  const double crossX = h.xProbSeries->data()->at(0)->key;

  struct Entry {
    const char *x, *y, *message;
  };
  for (const Entry& e : {Entry{"12", "1.5", "The values in the grid must be integer numbers"},
                         Entry{"5", "20", "The tile is not in the list of tile-files loaded"}}) {
    f.host.Messages.clear();
    enter(e.x, e.y);
    ASSERT_EQ(f.host.Messages.size(), 1u) << e.y;
    EXPECT_EQ(f.host.Messages[0], e.message);
    EXPECT_EQ(w.TileNameLabel->text(), "s_xy_0000_0000.spe") << e.y;
    EXPECT_EQ(w.PixelInfo->MapIJText(), "[i,i] coordinates, map: [5,6]") << e.y;
    EXPECT_EQ(w.PixelInfo->TileIJText(), "[i,j] coordinates, tile: [5,6]") << e.y;
    EXPECT_DOUBLE_EQ(shown(), MosaicValue(0, 0, 200, 5, 6)) << e.y;
    EXPECT_DOUBLE_EQ(h.xProbSeries->data()->at(0)->key, crossX) << e.y;
  }
  // The x of a half-valid entry is taken; a pixel in no tile gives the selection back to
  // the pixel shown, so the next redraw draws it again without a message.
  EXPECT_EQ(f.desktop->View.MapX, 5);
  EXPECT_EQ(f.desktop->View.MapY, 6);
  f.host.Messages.clear();
  w.SpectraOrderRadioGroup->Item(0)->click();
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_DOUBLE_EQ(shown(), MosaicValue(0, 0, 200, 5, 6));
  h.hide();
}

TEST(MosaicLoad, MaskingAndTheAbsorbanceFilter) {
  DesktopFixture f;
  f.host.OpenAnswers.push_back(WriteMosaic(f.dir, 2, 2));
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  h.Edit1->setText("88");
  h.Edit2->setText("88");
  h.Edit3->setText("44");
  QTest::mouseClick(h.Button2, Qt::LeftButton);
  EXPECT_GT(f.ws.Mosaic.OverviewMap.At(16, 16), 0.f);
  EXPECT_EQ(f.ws.Mosaic.OverviewMap.At(0, 0), 0.f);
  EXPECT_EQ(h.Grid().nx, 32);
  h.FilterAbsEdit->setText("0.08");
  h.FilterAbsBitBtnClick();
  EXPECT_EQ(h.Grid().At(16, 16),
            f.ws.Mosaic.OverviewMap.At(16, 16) > 0.08f ? f.ws.Mosaic.OverviewMap.At(16, 16) : 0.f);
  h.Edit3->setText("x");
  QTest::mouseClick(h.Button1, Qt::LeftButton);
  EXPECT_EQ(f.host.Messages.size(), 1u);
  h.hide();
}

}  // namespace
}  // namespace pelora::test
