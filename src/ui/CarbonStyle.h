// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's visual style "Carbon": a dark palette on the Fusion style, and the
// matching colours of the charts.
#include <QColor>

class QApplication;
class QCustomPlot;

namespace pelora::ui {

inline const char* kStyleName = "Carbon";

void ApplyCarbonStyle(QApplication& app);
// Background, axes, grid and text of a chart in the style's colours.
void StyleChart(QCustomPlot& chart);

QColor CarbonWindow();
QColor CarbonBase();
QColor CarbonText();

}  // namespace pelora::ui
