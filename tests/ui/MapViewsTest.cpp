// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map and the MP map of an analysed demo sample: both mark the same pixel,
// clicks show what they mean at once, and the exported MP map says what it shows.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "DemoDesktop.h"
#include "MosaicFixture.h"
#include "ParticleMapFixture.h"
#include "QtTestEnvironment.h"
#include "analysis/HeatMapCells.h"
#include "analysis/SpectrumView.h"
#include "core/BinaryIO.h"
#include "core/NumberFormat.h"
#include "import/ImportFixture.h"
#include "particles/MapCells.h"
#include "ui/AlignedStringGrid.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/PixelInfoPanel.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"
#include "ui/WhichPolymerTypesToShowWindow.h"

namespace pelora::test {
namespace {

// A demo sample analysed, its particles found, both maps shown.
struct MapsDesktop : DesktopFixture {
  MapsDesktop() {
    LoadDemo(*this, "s", 2, 1, 16, 120, 3);
    ui::MainWindow& w = *desktop->Main;
    host.SaveAnswers.push_back(dir / "s/p.ini");
    QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
    QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
    QTest::mouseClick(desktop->MPmap->VEXpipelineCalculateBitBtn, Qt::LeftButton);
    QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  }
  ui::MPmapWindow& Map() { return *desktop->MPmap; }
  ui::HeatMapWindow& Heat() { return *desktop->HeatMap; }
  // The vertical and horizontal line of each map's cross-hair.
  static std::pair<double, double> Cross(QCPGraph* vertical, QCPGraph* horizontal) {
    return {vertical->data()->at(0)->key, horizontal->data()->at(0)->value};
  }
};

TEST(MapViews, HeatMapKeysAndZoomMoveTheMPmapCrossHairToo) {
  MapsDesktop f;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_TRUE(f.Map().isVisible());
  ui::HeatMapWindow& h = f.Heat();
  ui::MPmapWindow& m = f.Map();
  const double r = f.ws.Mosaic.FPAresolution;
  auto same = [&](const char* step) {
    EXPECT_EQ(MapsDesktop::Cross(m.xProbSeries, m.yProbSeries),
              MapsDesktop::Cross(h.xProbSeries, h.yProbSeries))
        << step;
  };
  h.HeatMapChartClick(10.2 * r, 5.2 * r);
  same("click");
  struct Key {
    Qt::Key key;
    int x, y;
  };
  for (const Key& k : {Key{Qt::Key_Right, 11, 5}, Key{Qt::Key_Up, 11, 6}, Key{Qt::Key_Left, 10, 6},
                       Key{Qt::Key_Down, 10, 5}}) {
    QTest::keyClick(h.HeatMapChart, k.key);
    ASSERT_EQ(f.desktop->View.MapX, k.x);
    ASSERT_EQ(f.desktop->View.MapY, k.y);
    EXPECT_DOUBLE_EQ(m.xProbSeries->data()->at(0)->key, (k.x + 0.5) * r);
    same("key");
  }
  // A zoom drag starts with a click elsewhere; the zoom takes the pixel back in both maps.
  h.HeatMapChartClick(20.2 * r, 3.2 * r);
  h.HeatMapChartZoom();
  EXPECT_EQ(f.desktop->View.MapX, 10);
  EXPECT_DOUBLE_EQ(m.xProbSeries->data()->at(0)->key, (10 - 0.5) * r);
  same("zoom");
}

// Both maps zoom from the keyboard: + halves what is shown, - doubles it back, Home
// shows the whole map again.
TEST(MapViews, BothMapsZoomFromTheKeyboard) {
  MapsDesktop f;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  for (QCustomPlot* chart : {f.Heat().HeatMapChart, f.Map().autoMPChart}) {
    const QString which = chart == f.Heat().HeatMapChart ? "heat map" : "MP map";
    const double whole = chart->xAxis->range().size();
    QTest::keyClick(chart, Qt::Key_Plus);
    EXPECT_NEAR(chart->xAxis->range().size(), whole / 2, whole * 0.02) << which.toStdString();
    QTest::keyClick(chart, Qt::Key_Plus);
    EXPECT_NEAR(chart->xAxis->range().size(), whole / 4, whole * 0.02) << which.toStdString();
    QTest::keyClick(chart, Qt::Key_Minus);
    EXPECT_NEAR(chart->xAxis->range().size(), whole / 2, whole * 0.02) << which.toStdString();
    QTest::keyClick(chart, Qt::Key_Home);
    EXPECT_NEAR(chart->xAxis->range().size(), whole, whole * 0.02) << which.toStdString();
    // Beyond the whole map it stays at the whole map.
    QTest::keyClick(chart, Qt::Key_Minus);
    EXPECT_NEAR(chart->xAxis->range().size(), whole, whole * 0.02) << which.toStdString();
  }
  EXPECT_TRUE(f.host.Messages.empty());
}

// The polymer filter of the map: only `group` checked, all sizes.
void FilterTo(ui::MPmapWindow& m, ui::WhichPolymerTypesToShowWindow& dialog, int group) {
  QTimer::singleShot(0, &dialog, [&dialog, group] {
    for (int k = 0; k < dialog.MaterialTypesCheckListBox->count(); ++k)
      dialog.MaterialTypesCheckListBox->item(k)->setCheckState(k == group ? Qt::Checked
                                                                          : Qt::Unchecked);
    QTest::mouseClick(dialog.OKBitBtn, Qt::LeftButton);
  });
  m.LimitMapSpeedButtonClick();
}

TEST(MapViews, TheExportedMapIsTheFilteredZoomedChart) {
  MapsDesktop f;
  ASSERT_GT(f.ws.Particles.MPlist.size(), 0u);
  ui::MPmapWindow& m = f.Map();
  const aMPtype mp = f.ws.Particles.MPlist[0];
  const std::string group = f.ws.Library.RefSpecGroup[mp.GroupIndex].Group;
  FilterTo(m, *f.desktop->PolymerFilter, static_cast<int>(mp.GroupIndex));
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  // Zoomed onto a box of 8 x 6 pixels around the particle's best pixel.
  const double r = f.ws.Mosaic.FPAresolution;
  const int x0 = std::max(static_cast<int>(mp.maxX) - 4, 0),
            y0 = std::max(static_cast<int>(mp.maxY) - 3, 0);
  m.autoMPChart->xAxis->setRange(x0 * r, (x0 + 8) * r);
  m.autoMPChart->yAxis->setRange(y0 * r, (y0 + 6) * r);

  const figures::MPmapFigure fig = m.Figure();
  EXPECT_EQ(fig.Area.Width(), 8);
  EXPECT_EQ(fig.Area.Height(), 6);
  EXPECT_EQ(fig.Area.x0, x0);
  EXPECT_TRUE(fig.LegendOfShownOnly);
  auto um = [&](int pixels) { return FormatGeneral(pixels * r, '.'); };
  const std::string firstLine = fig.Title.substr(0, fig.Title.find('\n'));
  EXPECT_EQ(firstLine.rfind("MP map: microplastic particles (", 0), 0u) << fig.Title;
  EXPECT_EQ(fig.Title, firstLine + "\nfiltered: " + group + "; all sizes\nx " + um(x0) + "\u2013" +
                           um(x0 + 8) + " \u00b5m, y " + um(y0) + "\u2013" + um(y0 + 6) +
                           " \u00b5m");
  EXPECT_EQ(m.Title->text().toStdString(), firstLine + ", filtered: " + group + "; all sizes");
  std::set<int> values;
  for (int x = 0; x < fig.Area.Width(); ++x)
    for (int y = 0; y < fig.Area.Height(); ++y) values.insert(fig.Cells(x, y));
  values.erase(-1);
  values.erase(0);
  ASSERT_EQ(values.size(), 1u);  // the filtered group only
  EXPECT_EQ(fig.Palette[static_cast<std::size_t>(*values.begin())].text, group.substr(0, 25));

  // The file written: the title and a legend of the one group drawn.
  ui::ExportMPmapWindow& e = *f.desktop->ExportMPmap;
  e.RadioGroup1->Item(1)->click();  // svg
  const std::string svg = f.dir / "filtered.svg";
  f.host.SaveAnswers.push_back(svg);
  QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const std::vector<std::uint8_t> bytes = ReadWholeFile(svg);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(">" + group + "<"), std::string::npos);
  for (const RefSpecGroupType& g : f.ws.Library.RefSpecGroup)
    if (g.Group != group) {
      EXPECT_EQ(text.find(">" + g.Group + "<"), std::string::npos) << g.Group;
    }

  // A table row shows its particle alone: the figure is its box, named after it.
  m.ShowMapBitBtnClick();
  QTest::mouseClick(m.ShowMPtableBitBtn, Qt::LeftButton);
  f.desktop->ParticleTable->MPfoundStringGridSelectCell(1);
  const figures::MPmapFigure one = m.Figure();
  EXPECT_EQ(one.Title.rfind("MP map: MP_1 (", 0), 0u) << one.Title;
  EXPECT_LT(one.Area.Width() * one.Area.Height(),
            ActiveArea(f.ws.Mosaic).Width() * ActiveArea(f.ws.Mosaic).Height());
  std::set<int> drawn;
  for (int x = 0; x < one.Area.Width(); ++x)
    for (int y = 0; y < one.Area.Height(); ++y) drawn.insert(one.Cells(x, y));
  drawn.erase(-1);
  drawn.erase(0);
  EXPECT_EQ(drawn.size(), 1u);

  if (const char* dir = std::getenv("PELORA_SHOT_DIR")) {
    e.RadioGroup1->Item(4)->click();  // png, for a look by eye
    f.host.SaveAnswers.push_back(std::string(dir) + "/export_filtered_zoomed_map.png");
    QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
  }
}

// The centre of map pixel (x, y) in a chart's widget pixels.
QPoint ChartPoint(QCustomPlot& chart, double r, double x, double y) {
  return QPoint(static_cast<int>(std::lround(chart.xAxis->coordToPixel(x * r))),
                static_cast<int>(std::lround(chart.yAxis->coordToPixel(y * r))));
}

// Each click shows what it means at once: the highlighted reference after a project
// load, the map's far edge, the margin beside the map, an exclusion under the pointer.
TEST(MapViews, ClicksShowWhatTheyMeanAtOnce) {
  MapsDesktop f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::HeatMapWindow& h = f.Heat();
  ui::MPmapWindow& m = f.Map();
  const double r = f.ws.Mosaic.FPAresolution;

  // After a project load the first reference is highlighted; a click on it shows its
  // probability map in place of the overview.
  // The fixture's VEX run is unsaved work, so the load asks first.
  f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Discard);
  f.host.OpenAnswers.push_back({f.dir / "s/p.ini"});
  QTest::mouseClick(w.CommandButtons->LoadProjectBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_TRUE(f.ws.Analysis.ProbMapLoaded);
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  ASSERT_EQ(h.Title->text().toStdString().rfind("Overview", 0), 0u)
      << h.Title->text().toStdString();
  ASSERT_EQ(w.RefList->List()->currentRow(), 0);
  QListWidget& list = *w.RefList->List();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(list.item(0)).center());
  EXPECT_EQ(h.Title->text().toStdString(), ProbMapTitle(f.ws.Library, f.ws.Analysis));
  EXPECT_EQ(f.ws.Analysis.ProbMapRefSpec, 0u);

  // The far edge of the last column and row is in them; beside the map is no pixel.
  QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
  QTest::mouseClick(m.VEXpipelineCalculateBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  h.resize(700, 900);
  m.resize(1100, 900);
  QCoreApplication::processEvents();
  const MapArea area = ActiveArea(f.ws.Mosaic);
  for (QCustomPlot* chart : {h.HeatMapChart, m.autoMPChart}) {
    chart->replot();
    const char* which = chart == h.HeatMapChart ? "heat map" : "MP map";
    QTest::mouseClick(chart, Qt::LeftButton, {}, ChartPoint(*chart, r, area.x1 + 1, area.y1 + 1));
    EXPECT_TRUE(f.host.Messages.empty()) << which << ": " << f.host.Messages[0];
    f.host.Messages.clear();
    EXPECT_EQ(f.desktop->View.MapX, area.x1) << which;
    EXPECT_EQ(f.desktop->View.MapY, area.y1) << which;
    EXPECT_EQ(
        w.PixelInfo->MapIJText().toStdString(),
        "[i,i] coordinates, map: [" + std::to_string(area.x1) + "," + std::to_string(area.y1) + "]")
        << which;
    // The tall window leaves a margin above the map.
    ASSERT_GT(chart->yAxis->range().upper, (area.y1 + 2) * r) << which;
    QTest::mouseClick(chart, Qt::LeftButton, {}, ChartPoint(*chart, r, 2.5, area.y1 + 1.8));
    EXPECT_TRUE(f.host.Messages.empty()) << which << ": " << f.host.Messages[0];
    f.host.Messages.clear();
    EXPECT_EQ(f.desktop->View.MapX, area.x1) << which;
    EXPECT_EQ(f.desktop->View.MapY, area.y1) << which;
  }
  EXPECT_EQ(m.ijLabel->text().toStdString(),
            "Pixel: [" + std::to_string(area.x1) + ", " + std::to_string(area.y1) + "]");

  // Ctrl then E under the pointer: the map and the status line drop the pixel at once.
  const aMPtype mp = f.ws.Particles.MPlist[0];
  const int px = mp.x[0], py = mp.y[0];
  const QPoint p = ChartPoint(*m.autoMPChart, r, px + 0.5, py + 0.5);
  QTest::mouseClick(m.autoMPChart, Qt::LeftButton, {}, p);
  m.autoMPChartMouseMove((px + 0.5) * r, (py + 0.5) * r);  // the pointer rests there
  ASSERT_NE(m.HoverLabel->text().indexOf("MP_1"), -1) << m.HoverLabel->text().toStdString();
  const QPoint offCross = p + QPoint(4, 4);  // away from the cross-hair's lines
  // The grab holds device pixels: twice the widget's at a scale factor of 2.
  auto shownAt = [&](QPoint point) {
    const QImage image = m.autoMPChart->grab().toImage();
    return image.pixel(point * image.devicePixelRatio());
  };
  ASSERT_NE(shownAt(offCross), qRgb(255, 255, 255));
  QTest::keyClick(m.autoMPChart, Qt::Key_Control);
  QTest::keyClick(m.autoMPChart, Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(ChartPoint(*m.autoMPChart, r, px + 0.5, py + 0.5), p);
  EXPECT_EQ(m.CellAt(px, py), 0);
  EXPECT_EQ(shownAt(offCross), qRgb(255, 255, 255));
  EXPECT_EQ(m.HoverLabel->text().toStdString(),
            "Pixel [" + std::to_string(px) + ", " + std::to_string(py) + "]");
}

// A converted mosaic replaces every view of the sample before: the wavenumber, the
// correlation grid, the heat map's pixel label, score, cross-hair and band title.
TEST(MapViews, NothingOfTheSampleBeforeStaysAfterAConversion) {
  MapsDesktop f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::HeatMapWindow& h = f.Heat();
  const double r = f.ws.Mosaic.FPAresolution;
  h.HeatMapChartClick(10.5 * r, 5.5 * r);
  h.HeatMapChartMouseMove(10.5 * r, 5.5 * r);
  ASSERT_FALSE(h.HoverLabel->text().isEmpty());
  ASSERT_FALSE(w.StringGridCorrelations->CellText(0, 1).empty());
  f.host.Progress = 7;

  TempDir data;
  CopyReal(data, "agilent/5_mosaic_agg1024.hdr");
  f.host.OpenAnswers.push_back({CopyReal(data, "agilent/5_Mosaic_agg1024_0000_0000.dmd"),
                                CopyReal(data, "agilent/5_Mosaic_agg1024_0000_0001.dmd")});
  f.host.MachineDataAnswers.push_back(Choice(16, 5.5f, "A", "A"));
  w.ConvertDMDtoSPE1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(f.ws.Mosaic.WaveNo.size(), 9u);

  EXPECT_EQ(f.ws.Mosaic.OverviewBand, 8);
  EXPECT_EQ(h.Title->text().toStdString(),
            "Overview, band 8 (" + FormatFixed(f.ws.Mosaic.WaveNo[8], 0, '.') + " cm\u207b\u00b9)");
  EXPECT_FLOAT_EQ(static_cast<float>(f.desktop->View.SelectedWaveNo), f.ws.Mosaic.WaveNo[8]);
  EXPECT_EQ(w.PixelInfo->WaveNumberText().toStdString(),
            WaveNumberText(f.ws.User.Format, f.desktop->View.SelectedWaveNo));
  for (int q = 1; q <= 2; ++q)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(w.StringGridCorrelations->CellText(c, q), "") << c;
  EXPECT_TRUE(h.HoverLabel->text().isEmpty());
  EXPECT_EQ(h.ProbScoreLabel->text(), "0.000");
  EXPECT_FALSE(f.ws.Analysis.ProbMapLoaded);
  EXPECT_EQ(f.desktop->View.MapX, 0);
  EXPECT_DOUBLE_EQ(h.xProbSeries->data()->at(0)->key, 0.5 * f.ws.Mosaic.FPAresolution);
  EXPECT_EQ(f.host.Progress, 0);
}

// µm per screen pixel across and up, and whether the axes show the box x0..x1, y0..y1 µm.
struct ChartScale {
  double across, up;
  bool whole;
};
ChartScale ScaleOf(QCustomPlot& chart, double x1, double y1) {
  chart.replot();
  const QRect rect = chart.axisRect()->rect();
  const QCPRange x = chart.xAxis->range(), y = chart.yAxis->range();
  const double eps = 1e-9;
  return {x.size() / rect.width(), y.size() / rect.height(),
          x.lower <= eps && x.upper >= x1 - eps && y.lower <= eps && y.upper >= y1 - eps};
}

// The ticks of the frame last drawn lie on the axes: none placed for other ranges, whose
// labels would stand beyond the axes' ends.
bool TicksOnTheAxes(QCustomPlot& chart) {
  for (QCPAxis* axis : {chart.xAxis, chart.yAxis})
    for (double t : axis->tickVector())
      if (!axis->range().contains(t)) return false;
  return true;
}

// A wide (3 x 1 tiles) and a tall (1 x 3) mosaic: both maps keep one scale for both axes
// and show the whole mosaic, in a window of either shape, after a resize and after
// "Whole map".
TEST(MapViews, BothMapsKeepOneScaleAndShowTheWholeMosaic) {
  struct Case {
    int m, n;
  };
  for (const Case& c : {Case{3, 1}, Case{1, 3}}) {
    DesktopFixture f;
    f.host.OpenAnswers.push_back(WriteMosaic(f.dir, c.m, c.n));
    ui::MainWindow& w = *f.desktop->Main;
    QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
    ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
    const double r = f.ws.Mosaic.FPAresolution;
    const double x1 = 16 * c.m * r, y1 = 16 * c.n * r;
    ui::HeatMapWindow& h = *f.desktop->HeatMap;
    QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
    for (QSize size : {QSize(820, 900), QSize(1200, 500), QSize(500, 1100)}) {
      h.resize(size);
      QCoreApplication::processEvents();
      EXPECT_TRUE(TicksOnTheAxes(*h.HeatMapChart)) << c.m << "x" << c.n << " " << size.width();
      const ChartScale s = ScaleOf(*h.HeatMapChart, x1, y1);
      EXPECT_NEAR(s.across / s.up, 1.0, 1e-6) << c.m << "x" << c.n << " " << size.width();
      EXPECT_TRUE(s.whole) << c.m << "x" << c.n << " " << size.width();
    }
    h.HeatMapChart->xAxis->setRange(0, 10);
    QTest::mouseClick(h.ResetZoomBitBtn, Qt::LeftButton);
    const ChartScale s = ScaleOf(*h.HeatMapChart, x1, y1);
    EXPECT_NEAR(s.across / s.up, 1.0, 1e-6);
    EXPECT_TRUE(s.whole);
    if (c.m == 3) test::ShotOf(h, "heat_map_3x1");
  }

  // The MP map of a 3 x 1 mosaic the same way.
  ParticleMapFixture f;
  f.ws.Mosaic.MosaicMaxM = 48;
  f.ws.Mosaic.MosaicMaxN = 16;
  f.ws.Mosaic.ActiveMmax = 2;
  f.ws.Mosaic.ActiveNmax = 0;
  f.ws.Particles.MaxFitIndex = Map2D<std::int32_t>(48, 16, -1);
  f.Add(0, {{40, 3}, {41, 3}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.show();
  m.ShowMapBitBtnClick();
  const double r = f.ws.Mosaic.FPAresolution;
  for (QSize size : {QSize(1100, 800), QSize(1500, 500), QSize(800, 1000)}) {
    m.resize(size);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TicksOnTheAxes(*m.autoMPChart)) << size.width();
    const ChartScale s = ScaleOf(*m.autoMPChart, 48 * r, 16 * r);
    EXPECT_NEAR(s.across / s.up, 1.0, 1e-6) << size.width();
    EXPECT_TRUE(s.whole) << size.width();
  }
}

}  // namespace
}  // namespace pelora::test
