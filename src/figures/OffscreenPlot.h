// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart drawn without a window: the figures build a QCustomPlot that is never
// shown and paint it into an image, an SVG or a PDF in memory.
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "figures/FigureFile.h"

class QCustomPlot;
class QFont;

namespace pelora::figures {

// A QApplication for the figures' widgets. The desktop has one; a process without one
// (the command line, on a cluster node without display) gets one on the offscreen
// platform, kept until the process ends.
void EnsureApplication();

// The font of every figure, at a pixel size so that a figure looks the same at any
// screen resolution.
QFont FigureFont(int pixelSize, bool bold = false);

// A white chart with the figure font on its axes and legend.
void StyleFigure(QCustomPlot& plot);

// The chart painted at width × height in the format; `fit`, when given, runs once the
// layout has its size (to set ranges that depend on the plot area). IoError naming
// `shown` (the file the figure is for) when the painter cannot draw or the encoder fails.
std::vector<std::uint8_t> PaintPlot(QCustomPlot& plot, FigureFormat format, int width, int height,
                                    const std::string& shown,
                                    const std::function<void()>& fit = {});
// The same, with an image's encoding (PNG, JPEG, BMP) left to a thread of its own: the
// chart is painted before this returns, and the plot may go, but the bytes come with the
// future (which throws the encoder's IoError). Encoding the report's map as a PNG took
// as long as painting all its figures.
std::future<std::vector<std::uint8_t>> PaintPlotLater(QCustomPlot& plot, FigureFormat format,
                                                      int width, int height,
                                                      const std::string& shown,
                                                      const std::function<void()>& fit = {});

}  // namespace pelora::figures
