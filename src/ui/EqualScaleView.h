// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of a map chart: a box of the map in µm, shown whole at one scale for both
// axes, so that a µm is as long across as up and a pixel is square. The side with room
// to spare grows about its middle, and the box is fitted again whenever the chart's
// plot area changes its size.
#include <QObject>
#include <QSize>

class QCustomPlot;

namespace pelora::ui {

class EqualScaleView : public QObject {
 public:
  explicit EqualScaleView(QCustomPlot* chart);

  // Shows the box x0..x1 by y0..y1 µm and keeps it for later sizes of the chart.
  void Show(double x0, double x1, double y0, double y1);
  // The box becomes what the axes show now (after the analyst zoomed), fitted again.
  void TakeCurrent();
  // Off while a picture of another shape is painted from the chart with axes of its own.
  void SetActive(bool active) { active_ = active; }

 private:
  void Fit();
  QCustomPlot* chart_;
  double box_[4] = {0, 1, 0, 1};
  bool hasBox_ = false;
  bool active_ = true;
  QSize fitted_;
};

}  // namespace pelora::ui
