#pragma once
// The right-click menu of the charts: the picture as PNG or SVG, or on the clipboard.
#include <functional>

#include "core/Host.h"
#include "ui/ChartExport.h"

class QCustomPlot;

namespace pelora::ui {

// The save dialog for the type, then the picture in the chart's current form.
// False when the dialog was cancelled.
bool ExportChartAs(QCustomPlot& chart, Host& host, ChartImageType type);

// `run` runs a command so that its error ends up in a message box.
void InstallChartContextMenu(QCustomPlot& chart, Host& host,
                             std::function<void(const std::function<void()>&)> run);

}  // namespace pelora::ui
