// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ExportMPmapWindow.h"

#include <qcustomplot.h>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ProjectDialogs.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"

namespace pelora::ui {

namespace {

// In the order of RadioGroup1's items.
constexpr ChartImageType kTypes[] = {ChartImageType::Bmp, ChartImageType::Svg, ChartImageType::Jpeg,
                                     ChartImageType::Pdf, ChartImageType::Png};

FileDialog ImageDialog(const ProjectState& project, const std::string& title,
                       const std::string& kind, const std::string& caption, ChartImageType type) {
  const std::string ext = ChartImageExtension(type);
  FileDialog d = DialogForProjectFile(project, title, kind, ext);
  d.Filter = caption + " (*." + ext + ")|*." + ext;
  return d;
}

}  // namespace

ExportMPmapWindow::ExportMPmapWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Export MP map");
  auto* layout = new QGridLayout(this);
  RadioGroup1 =
      new RadioGroup("Image type",
                     {"bmp (Bitmap File)", "svg (Scalable Vector Graphics)", "jpeg (JPEG File)",
                      "pdf (Portable Document Format)", "png (Portable Network Graphics)"},
                     this);
  layout->addWidget(RadioGroup1, 0, 0);
  auto* buttons = new QVBoxLayout();
  CopyToClipBitBtn = new QPushButton("Copy to map and legend to clipboard", this);
  BitBtn1 = new QPushButton("Export map with legend to image file", this);
  ExportMapBitBtn = new QPushButton("Export map without legend to image file", this);
  const QString hint = "Export the map to a file of the chosen image type";
  BitBtn1->setToolTip(hint);
  ExportMapBitBtn->setToolTip(hint);
  BitBtn2 = new QPushButton("&Close", this);
  for (QPushButton* b : {CopyToClipBitBtn, BitBtn1, ExportMapBitBtn}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons, 0, 1);
  connect(CopyToClipBitBtn, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { CopyToClipBitBtnClick(); }); });
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { BitBtn1Click(); }); });
  connect(ExportMapBitBtn, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { ExportMapBitBtnClick(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void ExportMPmapWindow::SetChart(QCustomPlot* chart, std::function<void(bool)> showCrossHair,
                                 std::function<figures::MPmapFigure()> figure) {
  chart_ = chart;
  showCrossHair_ = std::move(showCrossHair);
  figure_ = std::move(figure);
}

ChartImageType ExportMPmapWindow::ImageType() const {
  const int k = RadioGroup1->ItemIndex();
  return k >= 0 && k < static_cast<int>(std::size(kTypes)) ? kTypes[k] : ChartImageType::Bmp;
}

void ExportMPmapWindow::CopyToClipBitBtnClick() {
  if (!chart_) return;
  QGuiApplication::clipboard()->setPixmap(chart_->toPixmap());
}

void ExportMPmapWindow::BitBtn1Click() {
  if (!chart_) return;
  const ChartImageType type = ImageType();
  const std::optional<std::string> file =
      desktop_.host.SaveFile(ImageDialog(desktop_.ws.Project, "Export the MP map with its legend",
                                         "mp-map", "MP map with legend", type));
  if (!file) return;
  if (figure_)
    figures::WriteMPmap(*file, figure_(), FigureFormatOf(type));
  else
    WriteChartImage(*chart_, type, *file);
}

void ExportMPmapWindow::ExportMapBitBtnClick() {
  if (!chart_) return;
  const ChartImageType type = ImageType();
  const std::optional<std::string> file =
      desktop_.host.SaveFile(ImageDialog(desktop_.ws.Project, "Export the MP map without legend",
                                         "mp-map-bare", "MP map without legend", type));
  if (!file) return;
  BareChart bare(*chart_, showCrossHair_);
  WriteChartImage(*chart_, type, *file, 1000, 1000);
}

}  // namespace pelora::ui
