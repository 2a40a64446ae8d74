// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "demo/DemoSample.h"
#include "ui/MainWindow.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"
#include "ui/SpectrumChart.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

// The names in a chart's legend, in its order.
std::vector<std::string> LegendNames(QCustomPlot& chart) {
  std::vector<std::string> names;
  for (int i = 0; i < chart.legend->itemCount(); ++i)
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(chart.legend->item(i)))
      names.push_back(item->plottable()->name().toStdString());
  return names;
}

// "Show all checked reference spec": one curve per checked reference, each in its
// library colour, named in the legend, and each running along the wavenumbers; the
// highlighted reference is the thick curve, drawn and named once.
TEST(SpectrumCurves, OneCurvePerCheckedReference) {
  DesktopFixture f;
  LoadDemo(f, "d", 1, 1, 16, 150);
  ui::MainWindow& w = *f.desktop->Main;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  w.RefList->List()->item(2)->setCheckState(Qt::Unchecked);
  w.ShowOneManyRefSpecRadioGroup->Item(1)->click();
  w.RefList->List()->setCurrentRow(1);  // a checked one
  ASSERT_EQ(f.desktop->View.SelRefSpec, 1u);

  const auto& curves = w.Charts->SpecAChart()->ReferenceCurves();
  ASSERT_EQ(curves.size(), f.ws.Library.RefSpec.size() - 2);
  std::size_t k = 0;
  for (std::size_t r = 0; r < f.ws.Library.RefSpec.size(); ++r) {
    if (r == 2 || r == 1) continue;
    const QCPGraph* g = curves[k++];
    EXPECT_EQ(g->name().toStdString(), f.ws.Library.RefSpec[r].Heading);
    const auto& c = f.ws.Library.RefSpec[r].c;
    EXPECT_EQ(g->pen().color(), QColor(c[0], c[1], c[2]));
    ASSERT_GT(g->dataCount(), 10);
    double previous = -1e300;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
      ASSERT_GE(it->key, previous) << g->name().toStdString();
      previous = it->key;
    }
  }
  EXPECT_EQ(w.Charts->SpecAChart()->RefAll->dataCount(), 0);
  EXPECT_EQ(w.Charts->SpecBChart()->ReferenceCurves().size(), curves.size());
  // The legend names the map spectrum and every checked reference, each once.
  for (ui::SpectrumChart* c : {w.Charts->SpecAChart(), w.Charts->SpecBChart()}) {
    std::vector<std::string> names = LegendNames(*c);
    EXPECT_EQ(names.size(), curves.size() + 2);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  }
  EXPECT_EQ(w.Charts->SpecAChart()->RefOne->name().toStdString(), f.ws.Library.RefSpec[1].Heading);
  w.resize(1500, 900);
  ShotOf(*w.Charts->parentWidget(), "spectra_all_checked");

  w.ShowOneManyRefSpecRadioGroup->Item(0)->click();
  EXPECT_TRUE(w.Charts->SpecAChart()->ReferenceCurves().empty());
}

// The wavenumber marker shows in both scalings: along the map spectrum with each on its
// own scale, along everything drawn on one scale.
TEST(SpectrumCurves, WavenumberMarkerInBothScalings) {
  DesktopFixture f;
  LoadDemo(f, "d", 1, 1, 16, 150);
  ui::MainWindow& w = *f.desktop->Main;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  for (int scaling : {0, 1}) {
    w.ScaleSpecGraphsRadioGroup->Item(scaling)->click();
    w.SpecChartClick(w.Charts->SpecAChart(), 1500, 0.1);
    for (ui::SpectrumChart* c : {w.Charts->SpecAChart(), w.Charts->SpecBChart()}) {
      ASSERT_EQ(c->WaveNoMarker->dataCount(), 2) << scaling;
      EXPECT_DOUBLE_EQ(c->WaveNoMarker->data()->at(0)->key, f.desktop->View.SelectedWaveNo)
          << scaling;
      EXPECT_LT(c->WaveNoMarker->data()->at(0)->value, c->WaveNoMarker->data()->at(1)->value);
    }
  }
}

}  // namespace
}  // namespace pelora::test
