// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpectrumChartsPanel.h"

#include <QVBoxLayout>

namespace pelora::ui {

SpectrumChartsPanel::SpectrumChartsPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The gap of the window's own column, so the charts sit where they always sat.
  layout->setSpacing(4);
  specA_ = new SpectrumChart("Spectrum of the selected pixel", this);
  specB_ = new SpectrumChart("Derivative of the spectrum", this);
  for (SpectrumChart* c : {specA_, specB_}) {
    c->setFixedHeight(260);
    connect(c, &SpectrumChart::ChartClicked, this,
            [this, c](double x, double y) { emit ChartClicked(c, x, y); });
    connect(c, &SpectrumChart::ArrowKey, this, &SpectrumChartsPanel::ArrowKey);
    layout->addWidget(c);
  }
}

}  // namespace pelora::ui
