// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartContextMenu.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "core/ProjectDialogs.h"

namespace pelora::ui {

bool ExportChartAs(QCustomPlot& chart, Host& host, ChartImageType type, const FigureWriter& figure,
                   const ProjectState* project, const std::string& kind) {
  const std::string ext = ChartImageExtension(type);
  FileDialog d =
      DialogForProjectFile(project ? *project : ProjectState(), "Export the chart", kind, ext);
  d.Filter =
      (type == ChartImageType::Svg ? "SVG drawing (*." : "PNG image (*.") + ext + ")|*." + ext;
  const auto path = host.SaveFile(d);
  if (!path) return false;
  if (figure)
    figure(*path, type);
  else
    WriteChartImage(chart, type, *path);
  return true;
}

void InstallChartContextMenu(QCustomPlot& chart, Host& host,
                             std::function<void(const std::function<void()>&)> run,
                             const ProjectState& project, std::string kind, FigureWriter figure) {
  chart.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(
      &chart, &QWidget::customContextMenuRequested, &chart,
      [&chart, &host, run, figure, &project, kind](const QPoint& at) {
        QMenu menu(&chart);
        QAction* png = menu.addAction("Export as PNG...");
        QAction* svg = menu.addAction("Export as SVG...");
        QAction* copy = menu.addAction("Copy to clipboard");
        QAction* chosen = menu.exec(chart.mapToGlobal(at));
        if (chosen == png)
          run([&] { ExportChartAs(chart, host, ChartImageType::Png, figure, &project, kind); });
        else if (chosen == svg)
          run([&] { ExportChartAs(chart, host, ChartImageType::Svg, figure, &project, kind); });
        else if (chosen == copy)
          QApplication::clipboard()->setPixmap(chart.toPixmap());
      });
}

}  // namespace pelora::ui
