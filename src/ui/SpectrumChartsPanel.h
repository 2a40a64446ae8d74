// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's two spectrum charts, one above the other: the pixel's spectrum
// and its derivative, each with the reference curves. The window draws on them and
// answers their clicks and arrow keys; tests read their curves through the accessors.
#include <QWidget>

#include "ui/SpectrumChart.h"

namespace pelora::ui {

class SpectrumChartsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SpectrumChartsPanel(QWidget* parent = nullptr);

  SpectrumChart* SpecAChart() const { return specA_; }
  SpectrumChart* SpecBChart() const { return specB_; }

 signals:
  void ChartClicked(SpectrumChart* chart, double x, double y);
  void ArrowKey(int key);

 private:
  SpectrumChart* specA_;
  SpectrumChart* specB_;
};

}  // namespace pelora::ui
