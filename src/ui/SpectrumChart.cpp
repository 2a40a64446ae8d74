// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpectrumChart.h"

#include <cmath>

#include "ui/CarbonStyle.h"

namespace pelora::ui {

SpectrumChart::SpectrumChart(const QString& title, QWidget* parent) : QCustomPlot(parent) {
  setFocusPolicy(Qt::StrongFocus);
  plotLayout()->insertRow(0);
  title_ = new QCPTextElement(this, title, QFont(font().family(), 9, QFont::Bold));
  plotLayout()->addElement(0, 0, title_);
  xAxis->setRangeReversed(true);
  xAxis->setLabel("Wavenumber (cm-1)");
  yAxis->setLabel("Map spectrum");
  yAxis2->setVisible(true);
  yAxis2->setLabel("Ref spectrum");
  StyleChart(*this);
  title_->setTextColor(CarbonText());

  MapSpec = addGraph(xAxis, yAxis);
  MapSpec->setPen(QPen(QColor(255, 140, 0), 2));
  auto area = [&](QColor c) {
    QCPGraph* g = addGraph(xAxis, yAxis);
    g->setPen(QPen(c, 1));
    c.setAlphaF(0.1);  // 90 % transparent
    g->setBrush(QBrush(c));
    return g;
  };
  Area0 = area(QColor(0, 0, 255));
  Area1 = area(QColor(144, 238, 144));
  WaveNoMarker = addGraph(xAxis, yAxis);
  WaveNoMarker->setPen(QPen(QColor(128, 128, 0), 1.5, Qt::DashLine));
  RefOne = addGraph(xAxis, yAxis2);
  RefOne->setPen(QPen(QColor(30, 144, 255), 2));
  RefAll = addGraph(xAxis, yAxis2);
  RefAll->setPen(QPen(QColor(190, 190, 190), 1));
  xAxis->setRange(4000, 650);
  // A legend that names the curves: the map spectrum and every reference drawn.
  for (QCPGraph* g : {Area0, Area1, WaveNoMarker, RefAll}) g->removeFromLegend();
  MapSpec->setName("Map spectrum");
  RefOne->setName("Reference");
  legend->setVisible(true);
  legend->setFont(QFont(font().family(), 7));
  legend->setRowSpacing(0);
  // In a row of its own under the title, never over a curve, and in rows of fourteen
  // across the wide chart, so that a library of many references takes few rows from
  // a low chart.
  axisRect()->insetLayout()->take(legend);
  plotLayout()->insertRow(1);
  plotLayout()->addElement(1, 0, legend);
  plotLayout()->setRowStretchFactor(1, 0.001);
  legend->setMargins(QMargins(4, 1, 4, 1));
  legend->setFillOrder(QCPLegend::foColumnsFirst);
  legend->setWrap(14);
}

void SpectrumChart::SetCurveNames(const QString& map, const QString& reference) {
  MapSpec->setName(map);
  RefOne->setName(reference);
}

void SpectrumChart::SetReferenceCurves(const std::vector<ReferenceCurve>& curves) {
  for (QCPGraph* g : refEach_) removeGraph(g);
  refEach_.clear();
  for (const ReferenceCurve& c : curves) {
    QCPGraph* g = addGraph(xAxis, yAxis2);
    g->setPen(QPen(c.colour, 1));
    g->setName(c.name);
    SetPoints(g, c.points);
    refEach_.push_back(g);
  }
}

void SpectrumChart::SetTitle(const QString& title) {
  title_->setText(title);
}

QString SpectrumChart::Title() const {
  return title_->text();
}

void SpectrumChart::SetPoints(QCPGraph* g, const SeriesPoints& s) {
  QVector<double> x(s.x.begin(), s.x.end()), y(s.y.begin(), s.y.end());
  g->setData(x, y, false);
}

void SpectrumChart::SetArea(QCPGraph* area, double high, double low, double height) {
  area->setData(QVector<double>{low, high}, QVector<double>{height, height}, true);
}

void SpectrumChart::SetMarker(double waveNo, double lo, double hi) {
  WaveNoMarker->setLineStyle(QCPGraph::lsLine);
  WaveNoMarker->setData(QVector<double>{waveNo, waveNo}, QVector<double>{lo, hi}, false);
}

void SpectrumChart::Rescale(bool sameScale) {
  bool found = false;
  QCPRange keys;
  std::vector<QCPGraph*> drawn = {MapSpec, RefOne, RefAll};
  drawn.insert(drawn.end(), refEach_.begin(), refEach_.end());
  for (QCPGraph* g : drawn) {
    bool ok = false;
    QCPRange r = g->getKeyRange(ok);
    if (!ok) continue;
    keys = found ? QCPRange(std::min(keys.lower, r.lower), std::max(keys.upper, r.upper)) : r;
    found = true;
  }
  if (found) xAxis->setRange(keys);
  auto valueRange = [](const std::vector<QCPGraph*>& graphs, QCPRange& out) {
    bool any = false;
    for (QCPGraph* g : graphs) {
      bool ok = false;
      QCPRange r = g->getValueRange(ok);
      if (!ok) continue;
      out = any ? QCPRange(std::min(out.lower, r.lower), std::max(out.upper, r.upper)) : r;
      any = true;
    }
    if (any && out.size() == 0) out = QCPRange(out.lower - 1, out.upper + 1);
    return any;
  };
  QCPRange left, right;
  const bool hasLeft = valueRange({MapSpec}, left);
  std::vector<QCPGraph*> references = {RefOne, RefAll};
  references.insert(references.end(), refEach_.begin(), refEach_.end());
  const bool hasRight = valueRange(references, right);
  if (sameScale) {
    QCPRange all = hasLeft ? left : right;
    if (hasLeft && hasRight)
      all = QCPRange(std::min(left.lower, right.lower), std::max(left.upper, right.upper));
    if (hasLeft || hasRight) {
      yAxis->setRange(all);
      yAxis2->setRange(all);
    }
  } else {
    if (hasLeft) yAxis->setRange(left);
    if (hasRight) yAxis2->setRange(right);
  }
}

void SpectrumChart::mousePressEvent(QMouseEvent* event) {
  QCustomPlot::mousePressEvent(event);
  setFocus();
  if (event->button() == Qt::LeftButton) {
    const QPointF p = event->position();
    emit ChartClicked(xAxis->pixelToCoord(p.x()), yAxis->pixelToCoord(p.y()));
  }
}

void SpectrumChart::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    emit ArrowKey(event->key());
    return;
  }
  QCustomPlot::keyPressEvent(event);
}

}  // namespace pelora::ui
