// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a chart's picture to an image file, and the bare form of a chart (no
// legend, title, tick labels or margins) in which a map is exported on its own.
#include <QMargins>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "figures/FigureFile.h"

class QCustomPlot;
class QCPLayoutElement;
class QCPLayoutGrid;

namespace pelora::ui {

enum class ChartImageType { Bmp, Svg, Jpeg, Pdf, Png };

// "bmp", "svg", "jpg", "pdf", "png".
std::string ChartImageExtension(ChartImageType type);
// The same file form for a figure.
figures::FigureFormat FigureFormatOf(ChartImageType type);

// Writes the chart's picture at width × height pixels (0: the chart's own size) to
// `path`, complete or not at all: it is made under a temporary name beside the file
// and renamed into place. IoError naming the file when it cannot be written.
void WriteChartImage(QCustomPlot& chart, ChartImageType type, const std::string& path,
                     int width = 0, int height = 0);

// While alive, the chart shows only its plot area: legend, title, tick labels and
// the bottom axis label hidden, every margin 0, the cross-hair switched off through
// `showCrossHair(false)`. The destructor puts everything back (and calls
// `showCrossHair(true)`), also when the export in between threw.
class BareChart {
 public:
  BareChart(QCustomPlot& chart, std::function<void(bool)> showCrossHair);
  ~BareChart();
  BareChart(const BareChart&) = delete;
  BareChart& operator=(const BareChart&) = delete;

 private:
  // A layout element out of sight that gives up its place in its grid to an empty
  // stand-in of no size across the plot area's side (a hidden element would keep
  // its room). An element inside the plot area only needs hiding.
  struct Collapsed {
    QCPLayoutElement* element;
    bool visible;
    QCPLayoutGrid* grid = nullptr;
    int row = 0, col = 0;
    QCPLayoutElement* standIn = nullptr;
  };
  void Collapse(QCPLayoutElement* element);

  QCustomPlot& chart_;
  std::function<void(bool)> showCrossHair_;
  std::vector<Collapsed> collapsed_;
  bool xTickLabels_, yTickLabels_;
  QString xLabel_;
  int axisAutoMargins_;
  QMargins axisMargins_, axisMinimumMargins_, layoutMargins_;
  int rowSpacing_, columnSpacing_;
};

}  // namespace pelora::ui
