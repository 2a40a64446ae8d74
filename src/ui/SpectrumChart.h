// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the two spectrum charts of the main window: wavenumber on an inverted
// horizontal axis, the map data on the left axis and the references on the right
// axis, the shading of the two fitting ranges and the dashed wavenumber marker.
#include <qcustomplot.h>

#include "analysis/SpectrumView.h"

namespace pelora::ui {

class SpectrumChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit SpectrumChart(const QString& title, QWidget* parent = nullptr);

  // Series in drawing order.
  QCPGraph* MapSpec;
  QCPGraph* Area0;
  QCPGraph* Area1;
  QCPGraph* WaveNoMarker;
  QCPGraph* RefOne;
  QCPGraph* RefAll;

  // "Show all checked reference spec": one curve per reference, in its library colour
  // and named after it in the legend (replacing the curves drawn before).
  struct ReferenceCurve {
    SeriesPoints points;
    QColor colour;
    QString name;
  };
  void SetReferenceCurves(const std::vector<ReferenceCurve>& curves);
  const std::vector<QCPGraph*>& ReferenceCurves() const { return refEach_; }
  // The legend names of the map spectrum and the highlighted reference.
  void SetCurveNames(const QString& map, const QString& reference);

  static void SetPoints(QCPGraph* g, const SeriesPoints& s);
  void SetArea(QCPGraph* area, double high, double low, double height);
  void SetMarker(double waveNo, double lo, double hi);
  void SetTitle(const QString& title);
  QString Title() const;
  // Axes fitted to the series; with `sameScale` the right axis takes the left one's range.
  void Rescale(bool sameScale);

 signals:
  // Chart coordinates under the pointer (axis units of the marker series).
  void ChartClicked(double x, double y);
  void ArrowKey(int key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCPTextElement* title_ = nullptr;
  std::vector<QCPGraph*> refEach_;
};

}  // namespace pelora::ui
