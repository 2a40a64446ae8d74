// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EqualScaleView.h"

#include <qcustomplot.h>

#include <algorithm>

namespace pelora::ui {

EqualScaleView::EqualScaleView(QCustomPlot* chart) : QObject(chart), chart_(chart) {
  // The plot area takes its size in the layout pass of a replot, before anything is
  // drawn: the box is fitted to the new size there, so no frame shows it stretched.
  connect(chart, &QCustomPlot::afterLayout, this, [this] {
    if (!hasBox_ || !active_ || chart_->axisRect()->rect().size() == fitted_) return;
    Fit();
    // The ticks were placed for the old ranges before the layout pass ended: placed again,
    // or the frame draws tick labels beyond the axes' ends (above the plot, below 0).
    chart_->axisRect()->update(QCPLayoutElement::upPreparation);
  });
}

void EqualScaleView::Show(double x0, double x1, double y0, double y1) {
  box_[0] = x0;
  box_[1] = x1;
  box_[2] = y0;
  box_[3] = y1;
  hasBox_ = x1 > x0 && y1 > y0;
  if (hasBox_) Fit();
}

void EqualScaleView::TakeCurrent() {
  const QCPRange x = chart_->xAxis->range(), y = chart_->yAxis->range();
  Show(x.lower, x.upper, y.lower, y.upper);
}

void EqualScaleView::Fit() {
  double x0 = box_[0], x1 = box_[1], y0 = box_[2], y1 = box_[3];
  const QRect rect = chart_->axisRect()->rect();
  fitted_ = rect.size();
  if (rect.width() > 0 && rect.height() > 0) {
    const double xs = (x1 - x0) / rect.width(), ys = (y1 - y0) / rect.height();
    if (xs > ys) {
      const double grow = (rect.height() * xs - (y1 - y0)) / 2;
      y0 -= grow;
      y1 += grow;
    } else if (ys > xs) {
      const double grow = (rect.width() * ys - (x1 - x0)) / 2;
      x0 -= grow;
      x1 += grow;
    }
  }
  chart_->xAxis->setRange(x0, x1);
  chart_->yAxis->setRange(y0, y1);
}

}  // namespace pelora::ui
