// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HeatMapWindow.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/BestSpectraExport.h"
#include "core/NumberFormat.h"
#include "figures/HeatMapGradient.h"
#include "tiles/OverviewScale.h"
#include "ui/CarbonStyle.h"
#include "ui/Desktop.h"
#include "ui/EqualScaleView.h"

namespace pelora::ui {

namespace {

double ParseField(const QLineEdit* e, const char* what) {
  return ParseFloat(e->text().toStdString(), what);
}

}  // namespace

double ScreenPixel(const QCustomPlot& chart) {
  const QRect rect = chart.axisRect()->rect();
  const double x = chart.xAxis->range().size() / std::max(rect.width(), 1),
               y = chart.yAxis->range().size() / std::max(rect.height(), 1);
  return std::max(x, y);
}

HeatMapWindow::HeatMapWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Heat map");
  resize(820, 900);
  auto* layout = new QVBoxLayout(this);

  HeatMapChart = new QCustomPlot(this);
  HeatMapChart->setFocusPolicy(Qt::StrongFocus);
  HeatMapChart->plotLayout()->insertRow(0);
  Title = new QCPTextElement(HeatMapChart, "Spectra map", QFont(font().family(), 10, QFont::Bold));
  HeatMapChart->plotLayout()->addElement(0, 0, Title);
  HeatMapChart->xAxis->setLabel("\u03bcm");
  HeatMapChart->yAxis->setLabel("\u03bcm");
  StyleChart(*HeatMapChart);
  Title->setTextColor(CarbonText());
  HeatMapChart->setInteractions(QCP::iRangeZoom);
  HeatMapChart->setSelectionRectMode(QCP::srmZoom);
  HeatMapChart->selectionRect()->setPen(QPen(Qt::white, 1, Qt::DashLine));
  HeatMapSeries = new QCPColorMap(HeatMapChart->xAxis, HeatMapChart->yAxis);
  HeatMapSeries->setGradient(figures::HeatMapGradient());
  HeatMapSeries->setInterpolate(false);
  HeatMapSeries->setTightBoundary(false);
  // The values beside the map, so that a colour can be read as a number.
  ColourScale = new QCPColorScale(HeatMapChart);
  HeatMapChart->plotLayout()->addElement(1, 1, ColourScale);
  ColourScale->setType(QCPAxis::atRight);
  ColourScale->axis()->setTickLabelColor(CarbonText());
  ColourScale->axis()->setBasePen(QPen(QColor(170, 170, 170)));
  ColourScale->axis()->setTickPen(QPen(QColor(170, 170, 170)));
  ColourScale->axis()->setLabelColor(CarbonText());
  ColourScale->setBarWidth(14);
  HeatMapSeries->setColorScale(ColourScale);
  ColourScale->setGradient(
      figures::HeatMapGradient());  // the scale's own default would recolour the map
  auto* margins = new QCPMarginGroup(HeatMapChart);
  HeatMapChart->axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
  ColourScale->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
  xProbSeries = HeatMapChart->addGraph();
  yProbSeries = HeatMapChart->addGraph();
  for (QCPGraph* g : {xProbSeries, yProbSeries}) g->setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  MaskSeries = new QCPItemEllipse(HeatMapChart);
  MaskSeries->setPen(QPen(QColor(0, 0, 0, 179)));
  MaskSeries->setBrush(QBrush(QColor(200, 200, 255, 179)));  // 30 % transparent
  MaskSeries->setVisible(false);
  HeatMapChart->installEventFilter(this);
  layout->addWidget(HeatMapChart, 1);
  connect(HeatMapChart, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || HeatMapSeries->data()->isEmpty()) return;
    HeatMapChart->setFocus();
    const QPointF p = e->position();
    const double h = HeatMapChart->xAxis->pixelToCoord(p.x()),
                 v = HeatMapChart->yAxis->pixelToCoord(p.y());
    desktop_.Commands().RunCommand([&] { HeatMapChartClick(h, v); });
  });
  connect(HeatMapChart->selectionRect(), &QCPSelectionRect::accepted, this,
          [this] { desktop_.Commands().RunCommand([&] { HeatMapChartZoom(); }); });
  HeatMapChart->setMouseTracking(true);
  connect(HeatMapChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
    HeatMapChartMouseMove(HeatMapChart->xAxis->pixelToCoord(e->position().x()),
                          HeatMapChart->yAxis->pixelToCoord(e->position().y()));
  });
  view_ = new EqualScaleView(HeatMapChart);
  connect(HeatMapChart, &QCustomPlot::mouseWheel, this, [this] {
    // The chart zooms after this signal: what it shows is read once it has.
    QTimer::singleShot(0, this, [this] { AfterScaleZoom(); });
  });
  HoverLabel = new QLabel(this);
  layout->addWidget(HoverLabel);

  auto* controls = new QGridLayout();
  ProbScoreCaptionLabel = new QLabel("Probability score of spectrum:", this);
  ProbScoreLabel = new QLabel("0.000", this);
  ProbScoreLabel->setStyleSheet("color: rgb(190, 110, 255); font-weight: bold;");
  ProbScoreLabel->setMinimumWidth(80);
  controls->addWidget(ProbScoreCaptionLabel, 0, 0);
  controls->addWidget(ProbScoreLabel, 0, 1);
  Label1 = new QLabel("x-coord.    y-coord.     Radius", this);
  controls->addWidget(Label1, 0, 2, 1, 3);
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setFixedWidth(60);
  controls->addWidget(Edit1, 1, 2);
  controls->addWidget(Edit2, 1, 3);
  controls->addWidget(Edit3, 1, 4);
  Button1 = new QPushButton("Show mask", this);
  Button2 = new QPushButton("Do masking", this);
  controls->addWidget(Button1, 2, 2);
  controls->addWidget(Button2, 2, 3, 1, 2);
  FilterAbsBitBtn = new QPushButton("Filter absorbance above", this);
  FilterAbsEdit = new QLineEdit("0.02", this);
  FilterAbsEdit->setFixedWidth(60);
  ExpBestSpectraBitBtn = new QPushButton("Export best spectra", this);
  controls->addWidget(FilterAbsBitBtn, 1, 0);
  controls->addWidget(FilterAbsEdit, 1, 1);
  controls->addWidget(ExpBestSpectraBitBtn, 2, 0);
  ResetZoomBitBtn = new QPushButton("Whole map", this);
  ResetZoomBitBtn->setToolTip("Show the whole map again (Home)");
  controls->addWidget(ResetZoomBitBtn, 0, 6);
  AutoRangeCheckBox = new QCheckBox("Auto range", this);
  AutoRangeCheckBox->setToolTip(
      "Colour the overview from the 1st to the 99th percentile of its band's values instead "
      "of over the heat map bounds");
  controls->addWidget(AutoRangeCheckBox, 0, 5, Qt::AlignRight);
  CopyToClipBitBtn = new QPushButton("Copy map to clip", this);
  CloseBitBtn = new QPushButton("Close", this);
  controls->addWidget(CopyToClipBitBtn, 1, 6);
  controls->addWidget(CloseBitBtn, 2, 6);
  controls->setColumnStretch(5, 1);
  layout->addLayout(controls);
  // Tab goes from the map through the controls row by row, as they are read.
  QWidget* order[] = {HeatMapChart,
                      AutoRangeCheckBox,
                      ResetZoomBitBtn,
                      FilterAbsBitBtn,
                      FilterAbsEdit,
                      Edit1,
                      Edit2,
                      Edit3,
                      CopyToClipBitBtn,
                      ExpBestSpectraBitBtn,
                      Button1,
                      Button2,
                      CloseBitBtn};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
  ShowNoiseControls(false);

  auto run = [this](void (HeatMapWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(Button1, &QPushButton::clicked, this, run(&HeatMapWindow::Button1Click));
  connect(Button2, &QPushButton::clicked, this, run(&HeatMapWindow::Button2Click));
  connect(FilterAbsBitBtn, &QPushButton::clicked, this, run(&HeatMapWindow::FilterAbsBitBtnClick));
  connect(CopyToClipBitBtn, &QPushButton::clicked, this,
          run(&HeatMapWindow::CopyToClipBitBtnClick));
  connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::close);
  connect(ResetZoomBitBtn, &QPushButton::clicked, this, run(&HeatMapWindow::ResetZoomBitBtnClick));
  connect(AutoRangeCheckBox, &QCheckBox::toggled, this, [this] {
    if (shown_ == Shown::Other) return;
    desktop_.Commands().RunCommand([&] { DrawOverview(shown_ == Shown::WholeOverview); });
  });
  connect(ExpBestSpectraBitBtn, &QPushButton::clicked, this,
          run(&HeatMapWindow::ExpBestSpectraBitBtnClick));
}

void HeatMapWindow::ShowNoiseControls(bool visible) {
  FilterAbsBitBtn->setVisible(visible);
  FilterAbsEdit->setVisible(visible);
  ExpBestSpectraBitBtn->setVisible(visible);
}

void HeatMapWindow::ShowOverview() {
  Workspace& ws = desktop_.ws;
  if (ws.Mosaic.MosaicMaxM < 1) return;
  DrawOverview(false);
  show();
  raise();
  desktop_.View.HeatMapShown = true;
}

void HeatMapWindow::DrawOverview(bool wholeMosaic) {
  const Workspace& ws = desktop_.ws;
  ColourScale->axis()->setLabel(QString::fromStdString(ws.Mosaic.SpecFPAConvMode));
  HeatMapGrid grid = wholeMosaic ? WholeOverviewCells(ws.Mosaic) : OverviewCells(ws.Mosaic);
  if (AutoRangeCheckBox->isChecked() && ws.Mosaic.OverviewBand >= 0 && grid.nx > 0) {
    const Map2D<float> values = ReadOverviewValues(ws.Mosaic, ws.Mosaic.OverviewBand);
    for (int x = grid.x0; x < grid.x0 + grid.nx; ++x)
      for (int y = grid.y0; y < grid.y0 + grid.ny; ++y)
        grid.values[static_cast<std::size_t>(x - grid.x0) * grid.ny + (y - grid.y0)] =
            values.Contains(x, y) ? values.At(x, y) : std::nanf("");
    const OverviewRange range = PercentileRange(values);
    DrawGridInRange(grid, {range.Min, range.Max});
  } else {
    DrawGrid(grid, false);
  }
  SetTitle(OverviewTitle(ws.Mosaic));
  shown_ = wholeMosaic ? Shown::WholeOverview : Shown::ActiveOverview;
}

void HeatMapWindow::DrawProbMap() {
  ColourScale->axis()->setLabel("Score");
  DrawGrid(ProbMapCells(desktop_.ws.Mosaic, desktop_.ws.Analysis), true);
  SetTitle(ProbMapTitle(desktop_.ws.Library, desktop_.ws.Analysis));
}

void HeatMapWindow::SetTitle(const std::string& text) {
  Title->setText(QString::fromStdString(text));
  HeatMapChart->replot();
}

void HeatMapWindow::ResetZoomBitBtnClick() {
  if (grid_.nx <= 0 || grid_.ny <= 0) return;
  const double r = grid_.cellSize;
  HeatMapChart->xAxis->setRange(grid_.x0 * r, (grid_.x0 + grid_.nx) * r);
  HeatMapChart->yAxis->setRange(grid_.y0 * r, (grid_.y0 + grid_.ny) * r);
  KeepAspect();
  HeatMapChart->replot();
}

void HeatMapWindow::HeatMapChartMouseMove(double h, double v) {
  if (grid_.nx <= 0 || grid_.cellSize <= 0) return;
  const int x = static_cast<int>(std::floor(h / grid_.cellSize)),
            y = static_cast<int>(std::floor(v / grid_.cellSize));
  if (x < grid_.x0 || y < grid_.y0 || x >= grid_.x0 + grid_.nx || y >= grid_.y0 + grid_.ny) {
    HoverLabel->clear();
    return;
  }
  HoverLabel->setText(QString("Pixel [%1, %2]: %3")
                          .arg(x)
                          .arg(y)
                          .arg(QString::fromStdString(FormatFixed(
                              grid_.At(x, y), 4, desktop_.ws.User.Format.DecimalSeparator))));
}

void HeatMapWindow::DrawGrid(const HeatMapGrid& grid, bool paletteFromZero) {
  DrawGridInRange(grid, figures::ShownRange(grid, paletteFromZero));
}

void HeatMapWindow::DrawGridInRange(const HeatMapGrid& grid, const figures::ValueRange& range) {
  shown_ = Shown::Other;  // an overview says so after drawing
  grid_ = grid;
  const double r = grid.cellSize;
  auto* cells = HeatMapSeries->data();
  if (grid.nx <= 0 || grid.ny <= 0) {
    cells->clear();
    HeatMapChart->replot();
    return;
  }
  cells->setSize(grid.nx, grid.ny);
  cells->setRange(QCPRange((grid.x0 + 0.5) * r, (grid.x0 + grid.nx - 0.5) * r),
                  QCPRange((grid.y0 + 0.5) * r, (grid.y0 + grid.ny - 0.5) * r));
  for (int x = 0; x < grid.nx; ++x)
    for (int y = 0; y < grid.ny; ++y)
      cells->setCell(x, y, grid.values[static_cast<std::size_t>(x) * grid.ny + y]);
  HeatMapSeries->setDataRange(QCPRange(range.Min, range.Max));
  HeatMapChart->xAxis->setRange(grid.x0 * r, (grid.x0 + grid.nx) * r);
  HeatMapChart->yAxis->setRange(grid.y0 * r, (grid.y0 + grid.ny) * r);
  KeepAspect();
  HeatMapChart->replot();
}

figures::HeatMapFigure HeatMapWindow::Figure() const {
  const QCPRange range = HeatMapSeries->dataRange();
  return {grid_, Title->text().toStdString(), ColourScale->axis()->label().toStdString(),
          range.lower, range.upper};
}

void HeatMapWindow::ExportFigure(const std::string& path, figures::FigureFormat format) const {
  figures::WriteHeatMap(path, Figure(), format);
}

void HeatMapWindow::KeepAspect() {
  view_->TakeCurrent();
}

void HeatMapWindow::DrawCrossHair(const CrossHairLines& c) {
  xProbSeries->setData(QVector<double>{c.vx1, c.vx2}, QVector<double>{c.vy1, c.vy2}, false);
  yProbSeries->setData(QVector<double>{c.hx1, c.hx2}, QVector<double>{c.hy1, c.hy2}, true);
  HeatMapChart->replot();
}

void HeatMapWindow::ForgetPixel() {
  HoverLabel->clear();
  SetScore("0.000");
  xProbSeries->data()->clear();
  yProbSeries->data()->clear();
  HeatMapChart->replot();
}

void HeatMapWindow::SetScore(const std::string& text) {
  ProbScoreLabel->setText(QString::fromStdString(text));
}

void HeatMapWindow::HeatMapChartClick(double h, double v) {
  Workspace& ws = desktop_.ws;
  MapPixel p = PixelAtPosition(ws.Mosaic, h, v);
  if (grid_.nx > 0 && grid_.ny > 0) {
    const auto onMap = PixelOnMap(ws.Mosaic, h, v, grid_.x0, grid_.x0 + grid_.nx - 1, grid_.y0,
                                  grid_.y0 + grid_.ny - 1, ScreenPixel(*HeatMapChart));
    if (!onMap) return;  // beside the map: no pixel, nothing to show
    p = *onMap;
  }
  desktop_.View.PrevMapX = desktop_.View.MapX;
  desktop_.View.PrevMapY = desktop_.View.MapY;
  desktop_.View.MapX = p.x;
  desktop_.View.MapY = p.y;
  desktop_.View.MapOffset = ws.Mosaic.FPAresolution * 0.5f;
  DrawCrossHair(
      HeatMapCrossHair(ws.Mosaic, desktop_.View.MapX, desktop_.View.MapY, desktop_.View.MapOffset));
  desktop_.Commands().MapSpectrumUpdate();
  desktop_.Commands().UpdateTileInfos();
  emit SelectedPixelMoved();
  if (ws.Mosaic.nFPAtile < ws.Mosaic.FPAtiles.size()) {
    ws.Tile.TileI = desktop_.View.MapX - ws.Mosaic.FPAtiles[ws.Mosaic.nFPAtile].iZero;
    ws.Tile.TileJ = desktop_.View.MapY - ws.Mosaic.FPAtiles[ws.Mosaic.nFPAtile].jZero;
  }
  if (auto text = SignalToNoiseText(ws.User.Format, ws.Tile))
    emit NoiseMeasured(QString::fromStdString(*text));
}

void HeatMapWindow::AfterPixelMove() {
  Workspace& ws = desktop_.ws;
  desktop_.View.MapOffset = ws.Mosaic.FPAresolution * 0.5f;
  DrawCrossHair(
      HeatMapCrossHair(ws.Mosaic, desktop_.View.MapX, desktop_.View.MapY, desktop_.View.MapOffset));
  // Both maps mark the same pixel, whatever moved it.
  emit SelectedPixelMoved();
  desktop_.Commands().MapSpectrumUpdate();
  if (ws.Analysis.ProbMapLoaded)
    SetScore(ProbScoreText(ws.User.Format, ws.Analysis, desktop_.View.MapX, desktop_.View.MapY));
  desktop_.Commands().UpdateTileInfos();
}

void HeatMapWindow::AfterScaleZoom() {
  // Zooming out beyond the whole map shows nothing more: it stops at the whole map.
  if (grid_.nx <= 0) return;
  const double r = grid_.cellSize;
  if (HeatMapChart->xAxis->range().size() > grid_.nx * r * 1.05 &&
      HeatMapChart->yAxis->range().size() > grid_.ny * r * 1.05) {
    ResetZoomBitBtnClick();
    return;
  }
  KeepAspect();
  HeatMapChart->replot();
}

void HeatMapWindow::ZoomByKey(double factor) {
  // About the middle of what is shown, as the wheel zooms about the pointer.
  for (QCPAxis* a : {HeatMapChart->xAxis, HeatMapChart->yAxis})
    a->scaleRange(factor, a->range().center());
  AfterScaleZoom();
}

void HeatMapWindow::HeatMapChartKeyDown(int key, const QString& text) {
  Workspace& ws = desktop_.ws;
  switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomByKey(0.5);
      break;
    case Qt::Key_Minus:
      ZoomByKey(2.0);
      break;
    case Qt::Key_Left:
      --desktop_.View.MapX;
      AfterPixelMove();
      break;
    case Qt::Key_Right:
      ++desktop_.View.MapX;
      AfterPixelMove();
      break;
    case Qt::Key_Up:
      ++desktop_.View.MapY;
      AfterPixelMove();
      break;
    case Qt::Key_Down:
      --desktop_.View.MapY;
      AfterPixelMove();
      break;
    case Qt::Key_Home:
      ResetZoomBitBtnClick();
      break;
    default:
      break;
  }
  const QString t = text.toLower();
  if ((t == "a" || t == "e") && grid_.nx > 0) {
    // Include (1) or exclude (0) the pixel on the display only.
    const int cx = desktop_.View.MapX - grid_.x0, cy = desktop_.View.MapY - grid_.y0;
    if (cx >= 0 && cy >= 0 && cx < grid_.nx && cy < grid_.ny) {
      HeatMapSeries->data()->setCell(cx, cy, t == "a" ? 1.0 : 0.0);
      HeatMapChart->replot();
    }
  }
  if (auto s = SignalToNoiseText(ws.User.Format, ws.Tile))
    emit NoiseMeasured(QString::fromStdString(*s));
}

void HeatMapWindow::HeatMapChartZoom() {
  Workspace& ws = desktop_.ws;
  // The drag began with a click; the selection goes back to where it was.
  desktop_.View.MapX = desktop_.View.PrevMapX;
  desktop_.View.MapY = desktop_.View.PrevMapY;
  desktop_.View.MapOffset = ws.Mosaic.FPAresolution * -0.5f;
  DrawCrossHair(
      HeatMapCrossHair(ws.Mosaic, desktop_.View.MapX, desktop_.View.MapY, desktop_.View.MapOffset));
  emit SelectedPixelMoved();
  KeepAspect();
  desktop_.Commands().MapSpectrumUpdate();
  desktop_.Commands().UpdateTileInfos();
  HeatMapChart->replot();
}

void HeatMapWindow::Button1Click() {
  const double x = ParseField(Edit1, "x-coord."), y = ParseField(Edit2, "y-coord."),
               r = ParseField(Edit3, "Radius");
  MaskSeries->topLeft->setCoords(x - r, y + r);
  MaskSeries->bottomRight->setCoords(x + r, y - r);
  MaskSeries->setVisible(true);
  HeatMapChart->replot();
}

void HeatMapWindow::Button2Click() {
  const double x = ParseField(Edit1, "x-coord."), y = ParseField(Edit2, "y-coord."),
               r = ParseField(Edit3, "Radius");
  MaskSeries->setVisible(false);
  MaskOutsideCircle(desktop_.ws.Mosaic, x, y, r);
  DrawGrid(WholeOverviewCells(desktop_.ws.Mosaic), false);
  SetTitle(OverviewTitle(desktop_.ws.Mosaic) + ", masked");
}

void HeatMapWindow::FilterAbsBitBtnClick() {
  const double t = ParseField(FilterAbsEdit, "Filter absorbance above");
  DrawGrid(FilteredOverviewCells(desktop_.ws.Mosaic, t), false);
  SetTitle(OverviewTitle(desktop_.ws.Mosaic) + ", above " +
           FormatGeneral(t, desktop_.ws.User.Format.DecimalSeparator));
}

void HeatMapWindow::ExpBestSpectraBitBtnClick() {
  const double t = ParseField(FilterAbsEdit, "Filter absorbance above");
  if (!pelora::ChooseAndWriteBestSpectra(desktop_.ws.User, desktop_.ws.Mosaic, desktop_.ws.Tile,
                                         desktop_.ws.Project, desktop_.host, t))
    return;
  // A zoom after the export goes back to the pixel selected before it.
  desktop_.View.PrevMapX = desktop_.View.MapX;
  desktop_.View.PrevMapY = desktop_.View.MapY;
  // The scan brought other tiles into memory; the selected pixel's comes back.
  desktop_.Commands().MapSpectrumUpdate();
  desktop_.Commands().UpdateTileInfos();
}

void HeatMapWindow::CopyToClipBitBtnClick() {
  QApplication::clipboard()->setPixmap(HeatMapChart->toPixmap());
}

void HeatMapWindow::FormShow() {
  MaskSeries->setVisible(false);
  HeatMapChart->replot();
}

void HeatMapWindow::FormClose() {
  xProbSeries->data()->clear();
  yProbSeries->data()->clear();
  HeatMapSeries->data()->clear();
  grid_ = HeatMapGrid{};
}

bool HeatMapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HeatMapChart && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    desktop_.Commands().RunCommand([&] { HeatMapChartKeyDown(k->key(), k->text()); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void HeatMapWindow::showEvent(QShowEvent* event) {
  FormShow();
  QWidget::showEvent(event);
}

void HeatMapWindow::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

}  // namespace pelora::ui
