// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The right-click menu of the charts: the picture as PNG or SVG, or on the clipboard.
#include <functional>

#include "core/Host.h"
#include "core/state/JobState.h"
#include "ui/ChartExport.h"

class QCustomPlot;

namespace pelora::ui {

// Writes a chart's figure to a path in a type, for a chart whose export is a figure
// (the heat map) rather than its picture on the screen.
using FigureWriter = std::function<void(const std::string& path, ChartImageType type)>;

// The save dialog for the type, then the picture in the chart's current form, or the
// chart's figure when `figure` is given. False when the dialog was cancelled. With a
// project the dialog proposes "<project>-<kind>.<ext>" beside it.
bool ExportChartAs(QCustomPlot& chart, Host& host, ChartImageType type,
                   const FigureWriter& figure = {}, const ProjectState* project = nullptr,
                   const std::string& kind = "chart");

// `run` runs a command so that its error ends up in a message box; `project` outlives the
// chart and names the exported files with `kind`.
void InstallChartContextMenu(QCustomPlot& chart, Host& host,
                             std::function<void(const std::function<void()>&)> run,
                             const ProjectState& project, std::string kind,
                             FigureWriter figure = {});

}  // namespace pelora::ui
