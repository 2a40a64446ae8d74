// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartExport.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QSvgGenerator>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/platform/Platform.h"

namespace pelora::ui {

namespace fs = std::filesystem;

std::string ChartImageExtension(ChartImageType type) {
  switch (type) {
    case ChartImageType::Bmp:
      return "bmp";
    case ChartImageType::Svg:
      return "svg";
    case ChartImageType::Jpeg:
      return "jpg";
    case ChartImageType::Pdf:
      return "pdf";
    case ChartImageType::Png:
      return "png";
  }
  return "bmp";
}

figures::FigureFormat FigureFormatOf(ChartImageType type) {
  switch (type) {
    case ChartImageType::Bmp:
      return figures::FigureFormat::Bmp;
    case ChartImageType::Svg:
      return figures::FigureFormat::Svg;
    case ChartImageType::Jpeg:
      return figures::FigureFormat::Jpeg;
    case ChartImageType::Pdf:
      return figures::FigureFormat::Pdf;
    case ChartImageType::Png:
      return figures::FigureFormat::Png;
  }
  return figures::FigureFormat::Png;
}

namespace {

std::vector<std::uint8_t> SvgBytes(QCustomPlot& chart, int width, int height) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  QCPPainter painter;
  if (!painter.begin(&svg)) return {};
  chart.toPainter(&painter, width, height);
  painter.end();
  const QByteArray& b = buffer.data();
  return std::vector<std::uint8_t>(b.begin(), b.end());
}

}  // namespace

void WriteChartImage(QCustomPlot& chart, ChartImageType type, const std::string& path, int width,
                     int height) {
  if (width <= 0) width = chart.width();
  if (height <= 0) height = chart.height();
  const std::string what = "could not be written as " + ChartImageExtension(type) + " image";
  if (type == ChartImageType::Svg) {
    const std::vector<std::uint8_t> bytes = SvgBytes(chart, width, height);
    if (bytes.empty()) throw IoError(FileMessage(path, what));
    WriteFileAtomic(path, bytes);
    return;
  }
  // The chart's savers write a file themselves; the temporary name is this
  // process's own, so two programs exporting into one folder never share it.
  const fs::path target = platform::PathFromUtf8(path);
  fs::path part = target;
  part += ".part-" + std::to_string(QCoreApplication::applicationPid());
  const QString name = QString::fromStdString(platform::Utf8FromPath(part));
  bool ok = false;
  switch (type) {
    case ChartImageType::Bmp:
      ok = chart.saveBmp(name, width, height);
      break;
    case ChartImageType::Jpeg:
      ok = chart.saveJpg(name, width, height);
      break;
    case ChartImageType::Pdf:
      ok = chart.savePdf(name, width, height);
      break;
    case ChartImageType::Png:
      ok = chart.savePng(name, width, height);
      break;
    case ChartImageType::Svg:
      break;
  }
  std::error_code ec;
  if (!ok || !fs::exists(part, ec) || fs::file_size(part, ec) == 0) {
    fs::remove(part, ec);
    throw IoError(FileMessage(path, what));
  }
  fs::rename(part, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(part, ignored);
    throw IoError(FileMessage(path, "could not be put in place: " + ec.message()));
  }
}

BareChart::BareChart(QCustomPlot& chart, std::function<void(bool)> showCrossHair)
    : chart_(chart), showCrossHair_(std::move(showCrossHair)) {
  QCPAxisRect* rect = chart_.axisRect();
  QCPLayoutGrid* layout = chart_.plotLayout();
  xTickLabels_ = chart_.xAxis->tickLabels();
  yTickLabels_ = chart_.yAxis->tickLabels();
  xLabel_ = chart_.xAxis->label();
  axisAutoMargins_ = static_cast<int>(rect->autoMargins());
  axisMargins_ = rect->margins();
  axisMinimumMargins_ = rect->minimumMargins();
  layoutMargins_ = layout->margins();
  rowSpacing_ = layout->rowSpacing();
  columnSpacing_ = layout->columnSpacing();
  // Where the elements stand now decides across which side each one gives up its place.
  chart_.replot(QCustomPlot::rpImmediateRefresh);
  if (chart_.legend) Collapse(chart_.legend);
  std::vector<QCPTextElement*> titles;
  for (int k = 0; k < layout->elementCount(); ++k)
    if (auto* title = qobject_cast<QCPTextElement*>(layout->elementAt(k))) titles.push_back(title);
  for (QCPTextElement* title : titles) Collapse(title);

  chart_.xAxis->setTickLabels(false);
  chart_.yAxis->setTickLabels(false);
  chart_.xAxis->setLabel(QString());
  rect->setAutoMargins(QCP::msNone);
  rect->setMargins(QMargins());
  rect->setMinimumMargins(QMargins());
  layout->setMargins(QMargins());
  layout->setRowSpacing(0);
  layout->setColumnSpacing(0);
  if (showCrossHair_) showCrossHair_(false);
}

void BareChart::Collapse(QCPLayoutElement* element) {
  Collapsed c{element, element->visible()};
  element->setVisible(false);
  auto* grid = qobject_cast<QCPLayoutGrid*>(element->layout());
  if (grid) {
    const QRect plot = chart_.axisRect()->outerRect();
    const QRect own = element->outerRect();
    const bool beside = own.right() < plot.left() || own.left() > plot.right();
    for (int k = 0; k < grid->elementCount(); ++k)
      if (grid->elementAt(k) == element) grid->indexToRowCol(k, c.row, c.col);
    grid->take(element);
    c.grid = grid;
    c.standIn = new QCPLayoutElement(&chart_);
    c.standIn->setMaximumSize(beside ? 0 : QWIDGETSIZE_MAX, beside ? QWIDGETSIZE_MAX : 0);
    grid->addElement(c.row, c.col, c.standIn);
  }
  collapsed_.push_back(c);
}

BareChart::~BareChart() {
  QCPAxisRect* rect = chart_.axisRect();
  QCPLayoutGrid* layout = chart_.plotLayout();
  for (auto c = collapsed_.rbegin(); c != collapsed_.rend(); ++c) {
    if (c->grid) {
      c->grid->take(c->standIn);
      delete c->standIn;
      c->grid->addElement(c->row, c->col, c->element);
    }
    c->element->setVisible(c->visible);
  }
  chart_.xAxis->setTickLabels(xTickLabels_);
  chart_.yAxis->setTickLabels(yTickLabels_);
  chart_.xAxis->setLabel(xLabel_);
  rect->setAutoMargins(static_cast<QCP::MarginSides>(axisAutoMargins_));
  rect->setMargins(axisMargins_);
  rect->setMinimumMargins(axisMinimumMargins_);
  layout->setMargins(layoutMargins_);
  layout->setRowSpacing(rowSpacing_);
  layout->setColumnSpacing(columnSpacing_);
  // A destructor may run while an export error is on its way: the cross-hair
  // coming back must not end the program.
  try {
    if (showCrossHair_) showCrossHair_(true);
  } catch (...) {
  }
  chart_.replot();
}

}  // namespace pelora::ui
