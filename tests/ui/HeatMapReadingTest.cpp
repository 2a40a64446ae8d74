// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "MosaicFixture.h"
#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "core/NumberFormat.h"
#include "import/ImportFixture.h"
#include "tiles/OverviewScale.h"
#include "ui/ChartContextMenu.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/FilterHeatmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

// The heat map names what it shows, gives its colours a scale of values, reads out the
// pixel under the mouse, and comes back to the whole map after a zoom.
TEST(HeatMapReading, TitleScaleHoverAndWholeMap) {
  DesktopFixture f;
  f.host.OpenAnswers.push_back(WriteMosaic(f.dir, 2, 1));
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  h.resize(800, 800);
  ASSERT_EQ(f.ws.Mosaic.OverviewBand, 200);
  const std::string wave = FormatFixed(f.ws.Mosaic.WaveNo[200], 0, '.');
  EXPECT_EQ(h.Title->text().toStdString(), "Overview, band 200 (" + wave + " cm\u207b\u00b9)");
  EXPECT_EQ(h.HeatMapSeries->colorScale(), h.ColourScale);
  EXPECT_EQ(h.ColourScale->axis()->label().toStdString(), f.ws.Mosaic.SpecFPAConvMode);
  EXPECT_EQ(h.ColourScale->dataRange(), h.HeatMapSeries->dataRange());
  // The program's palette, not the scale's default: red at the bottom, blue at the top.
  EXPECT_GT(qRed(h.HeatMapSeries->gradient().color(0, QCPRange(0, 1))), 150);
  EXPECT_GT(qBlue(h.HeatMapSeries->gradient().color(1, QCPRange(0, 1))), 150);
  EXPECT_LT(h.ColourScale->dataRange().lower, h.ColourScale->dataRange().upper);

  h.HeatMapChartMouseMove(17.5 * 5.5, 3.5 * 5.5);
  EXPECT_EQ(h.HoverLabel->text().toStdString(),
            "Pixel [17, 3]: " +
                FormatFixed(MosaicValue(1, 0, 200, 1, 3), 4, f.ws.User.Format.DecimalSeparator));
  h.HeatMapChartMouseMove(-30, 3);
  EXPECT_TRUE(h.HoverLabel->text().isEmpty());

  const QCPRange whole = h.HeatMapChart->xAxis->range();
  h.HeatMapChart->xAxis->setRange(10, 40);
  h.HeatMapChart->setFocus();
  QTest::keyClick(h.HeatMapChart, Qt::Key_Home);
  EXPECT_DOUBLE_EQ(h.HeatMapChart->xAxis->range().lower, whole.lower);
  EXPECT_DOUBLE_EQ(h.HeatMapChart->xAxis->range().upper, whole.upper);
  EXPECT_TRUE(f.host.Messages.empty());
}

// "Auto range" colours the overview with its band's values as read, over their percentile
// range: the real PerkinElmer image holds %T near 98, nearly one colour from 0 to 100. The choice
// holds for "Update map with new wave number" too, and unchecked the overview is the clipped one
// again.
TEST(HeatMapReading, AutoRangeStretchesTheOverview) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  TempDir data;
  f.host.OpenAnswers.push_back({CopyReal(data, "perkinelmer/4x4_pixel_PE_image.fsm")});
  f.host.MachineDataAnswers.push_back(Choice(16, 50.f, "A", "%T"));
  w.ConvertFSMtoSPE1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);

  h.AutoRangeCheckBox->click();
  const Map2D<float> read = ReadOverviewValues(f.ws.Mosaic, f.ws.Mosaic.OverviewBand);
  const OverviewRange stretch = PercentileRange(read);
  EXPECT_GT(stretch.Min, 90);
  EXPECT_DOUBLE_EQ(h.HeatMapSeries->dataRange().lower, stretch.Min);
  EXPECT_DOUBLE_EQ(h.HeatMapSeries->dataRange().upper, stretch.Max);
  EXPECT_FLOAT_EQ(h.Grid().At(2, 3), read.At(2, 3));
  if (const char* dir = std::getenv("PELORA_SHOT_DIR"))
    h.grab().save(QString(dir) + "/heat_map_auto_range.png");

  f.desktop->View.SelectedWaveNo = 1000;
  w.UpdateMapWithNewWaveNumber1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_DOUBLE_EQ(h.HeatMapSeries->dataRange().lower,
                   PercentileRange(ReadOverviewValues(f.ws.Mosaic, f.ws.Mosaic.OverviewBand)).Min);

  h.AutoRangeCheckBox->click();
  EXPECT_EQ(h.Grid().values, WholeOverviewCells(f.ws.Mosaic).values);
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  EXPECT_EQ(h.Grid().values, OverviewCells(f.ws.Mosaic).values);
}

// Either chart's menu writes its picture as PNG or SVG; a cancelled dialog writes nothing.
TEST(HeatMapReading, ChartsExportAsPngAndSvg) {
  DesktopFixture f;
  f.host.OpenAnswers.push_back(WriteMosaic(f.dir, 1, 1));
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  struct Case {
    QCustomPlot* chart;
    ui::ChartImageType type;
    std::string file, magic;
  };
  const std::vector<Case> cases = {
      {w.Charts->SpecAChart(), ui::ChartImageType::Png, "a.png", "\x89PNG"},
      {w.Charts->SpecBChart(), ui::ChartImageType::Svg, "b.svg", "<?xml"},
      {f.desktop->HeatMap->HeatMapChart, ui::ChartImageType::Png, "h.png", "\x89PNG"},
  };
  for (const Case& c : cases) {
    f.host.SaveAnswers.push_back(f.dir / c.file);
    ASSERT_TRUE(ui::ExportChartAs(*c.chart, f.host, c.type));
    const auto bytes = ReadWholeFile(f.dir / c.file);
    ASSERT_GE(bytes.size(), c.magic.size()) << c.file;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(c.magic.size())),
              c.magic)
        << c.file;
  }
  f.host.SaveAnswers.push_back(std::nullopt);
  EXPECT_FALSE(ui::ExportChartAs(*w.Charts->SpecAChart(), f.host, ui::ChartImageType::Png));
  EXPECT_EQ(f.host.Dialogs.back().Filter, "PNG image (*.png)|*.png");
}

// The menu item reaches the filter window only through the desktop's wiring: the main
// window asks, it does not hold the window.
TEST(FilterHeatmap, TheMenuItemBringsUpTheFilterWindow) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  auto* filter = w.findChild<ui::FilterHeatmapWindow*>();
  ASSERT_NE(filter, nullptr);
  EXPECT_FALSE(filter->isVisible());
  w.Filterheatmap1->trigger();
  EXPECT_TRUE(filter->isVisible());
}

}  // namespace
}  // namespace pelora::test
