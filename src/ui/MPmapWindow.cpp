// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MPmapWindow.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "analysis/HeatMapCells.h"
#include "core/NumberFormat.h"
#include "particles/CalculateParticles.h"
#include "particles/ManualEdit.h"
#include "particles/MaxFitMap.h"
#include "particles/ParticleFile.h"
#include "particles/ParticleReport.h"
#include "ui/CarbonStyle.h"
#include "ui/Desktop.h"
#include "ui/EditHistory.h"
#include "ui/EqualScaleView.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/LimitFieldWindow.h"
#include "ui/RadioGroup.h"
#include "ui/UnsavedWork.h"
#include "ui/WhichPolymerTypesToShowWindow.h"

namespace pelora::ui {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QToolButton* SpeedButton(const QString& caption, const QString& hint, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setToolTip(hint);
  b->setMinimumHeight(24);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

QPushButton* Button(const QString& caption, const QString& hint, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(hint);
  b->setMinimumHeight(26);
  return b;
}

QColor ColourOf(const Rgb& c) {
  return QColor(c[0], c[1], c[2]);
}

// The chart's own keys: they act while it has the keyboard, as the hints tell.
const QKeySequence kClearPathKey(Qt::CTRL | Qt::Key_C);
const QKeySequence kExcludePixelKey(Qt::CTRL | Qt::Key_E);
const QKeySequence kIncludePixelKey(Qt::CTRL | Qt::Key_I);

}  // namespace

MPmapWindow::MPmapWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("MP map");
  resize(1180, 860);
  auto* layout = new QHBoxLayout(this);

  autoMPChart = new QCustomPlot(this);
  autoMPChart->setFocusPolicy(Qt::StrongFocus);
  autoMPChart->setAutoAddPlottableToLegend(false);
  autoMPChart->plotLayout()->insertRow(0);
  Title = new QCPTextElement(autoMPChart, "MP map", QFont(font().family(), 10, QFont::Bold));
  autoMPChart->plotLayout()->addElement(0, 0, Title);
  autoMPChart->xAxis->setLabel("\u03bcm");
  autoMPChart->yAxis->setLabel("\u03bcm");
  StyleChart(*autoMPChart);
  Title->setTextColor(CarbonText());
  // The legend beside the map, so that a long library never covers particles.
  autoMPChart->legend->setVisible(true);
  autoMPChart->axisRect()->insetLayout()->take(autoMPChart->legend);
  // The legend sits at the top of its column; a filler below takes the rest.
  auto* legendColumn = new QCPLayoutGrid;
  autoMPChart->plotLayout()->addElement(1, 1, legendColumn);
  legendColumn->addElement(0, 0, autoMPChart->legend);
  legendColumn->addElement(1, 0, new QCPLayoutElement(autoMPChart));
  legendColumn->setRowStretchFactor(0, 0.001);
  legendColumn->setRowStretchFactor(1, 1);
  // The legend draws its border on its outer edge: a column flush with the widget's
  // right side would lose that line, and one flush with the axis would touch the map.
  legendColumn->setMargins(QMargins(8, 0, 6, 0));
  autoMPChart->plotLayout()->setColumnStretchFactor(1, 0.001);
  autoMPChart->legend->setBrush(QBrush(CarbonBase()));
  autoMPChart->legend->setTextColor(CarbonText());
  autoMPChart->legend->setBorderPen(QPen(CarbonText()));
  autoMPChart->legend->setFont(QFont(font().family(), 8));
  autoMPChart->setInteractions(QCP::iRangeZoom);
  autoMPChart->setSelectionRectMode(QCP::srmZoom);
  autoMPChart->selectionRect()->setPen(QPen(Qt::black, 1, Qt::DashLine));
  AutoMPmapSeries = new QCPColorMap(autoMPChart->xAxis, autoMPChart->yAxis);
  AutoMPmapSeries->setInterpolate(false);
  AutoMPmapSeries->setTightBoundary(false);
  xProbSeries = autoMPChart->addGraph();
  yProbSeries = autoMPChart->addGraph();
  for (QCPGraph* g : {xProbSeries, yProbSeries}) g->setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  MeasureLengthSeries = new QCPCurve(autoMPChart->xAxis, autoMPChart->yAxis);
  MeasureLengthSeries->setPen(QPen(Qt::red, 2));
  MeasureLengthSeries->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::red, 5));
  autoMPChart->installEventFilter(this);
  auto* chartColumn = new QVBoxLayout();
  chartColumn->addWidget(autoMPChart, 1);
  HoverLabel = new QLabel(this);
  chartColumn->addWidget(HoverLabel);
  layout->addLayout(chartColumn, 1);
  autoMPChart->setMouseTracking(true);
  connect(autoMPChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
    autoMPChartMouseMove(autoMPChart->xAxis->pixelToCoord(e->position().x()),
                         autoMPChart->yAxis->pixelToCoord(e->position().y()));
  });
  layout->addWidget(BuildPanel());

  connect(autoMPChart, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    autoMPChart->setFocus();
    const double h = autoMPChart->xAxis->pixelToCoord(e->position().x()),
                 v = autoMPChart->yAxis->pixelToCoord(e->position().y());
    desktop_.Commands().RunCommand([&] { autoMPChartClick(h, v); });
  });
  connect(autoMPChart, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const double h = autoMPChart->xAxis->pixelToCoord(e->position().x()),
                 v = autoMPChart->yAxis->pixelToCoord(e->position().y());
    desktop_.Commands().RunCommand([&] { autoMPChartDblClick(h, v); });
  });
  connect(autoMPChart->selectionRect(), &QCPSelectionRect::accepted, this,
          [this] { desktop_.Commands().RunCommand([&] { autoMPChartZoom(); }); });
  view_ = new EqualScaleView(autoMPChart);
  connect(autoMPChart, &QCustomPlot::mouseWheel, this, [this] {
    // The chart zooms after this signal: what it shows is read once it has.
    QTimer::singleShot(0, this, [this] { AfterScaleZoom(); });
  });
  ClearGrid();
}

QWidget* MPmapWindow::BuildPanel() {
  auto* panel = new QWidget(this);
  panel->setFixedWidth(330);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 6, 0);
  v->setSpacing(4);
  auto group = [&](const QString& caption) {
    auto* g = new QGroupBox(caption, panel);
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(3);
    v->addWidget(g);
    return std::make_pair(g, grid);
  };

  auto [find, findGrid] = group("Find particles");
  VEXpipelineCalculateBitBtn = Button("VEX pipeline", "", find);
  KOLpipelineCalculateBitBtn = Button("KOL pipeline", "", find);
  KOLpipelineCalculateBitBtn->setVisible(false);  // batch processing runs it
  findGrid->addWidget(VEXpipelineCalculateBitBtn, 0, 0);
  findGrid->addWidget(KOLpipelineCalculateBitBtn, 0, 1);

  auto [maps, mapsGrid] = group("Map processes");
  ShowMapBitBtn = Button("Show all map   ",
                         "Show all map - must be done after having searched for particles", maps);
  ShowMPtableBitBtn =
      Button("Show MP table",
             "Show particles in a table - must be done after having searched for particles", maps);
  ClearMapSpeedButton = SpeedButton("Clear map", "Clear the vissual map", maps);
  LimitMapSpeedButton =
      SpeedButton("Filter map",
                  "Limit the map to show only selected polymer groups and/or selected size "
                  "ranges (major dimension)",
                  maps);
  LimitFieldSpeedButton = SpeedButton("Limit field", "Limit the field of view to work on", maps);
  WhatToFindRadioGroup = new RadioGroup("What to show", {"Only MP", "All particles"}, maps);
  WhatToFindRadioGroup->SetItemIndex(0);
  mapsGrid->addWidget(ShowMapBitBtn, 0, 0, 1, 3);
  mapsGrid->addWidget(ShowMPtableBitBtn, 1, 0, 1, 3);
  mapsGrid->addWidget(ClearMapSpeedButton, 2, 0);
  mapsGrid->addWidget(LimitMapSpeedButton, 2, 1);
  mapsGrid->addWidget(LimitFieldSpeedButton, 2, 2);
  mapsGrid->addWidget(WhatToFindRadioGroup, 3, 0, 1, 3);
  WholeMapSpeedButton = SpeedButton("Whole map", "Show the whole map again (Home)", maps);
  mapsGrid->addWidget(WholeMapSpeedButton, 4, 0);

  auto [manage, manageGrid] = group("Manage particles");
  JoinParticlesPanel = manage;
  manage->setToolTip(
      "Join particles into one. They do not have to be adjacent. You can also remove a particle "
      "completely. To refresh the color coding of groups, click the Show All Map button");
  JoinParticlesSpeedButton = SpeedButton(
      "Join particles",
      "Select a particle, then click to chose it as the core of the joint particle", manage);
  AddThisParticleSpeedButton = SpeedButton(
      "Add to core",
      "Select a particle, then click to add it to the core particle you chose before", manage);
  RemoveMPSpeedButton = SpeedButton(
      "Remove", "Select a particle, then click to remove it from the particle assembly", manage);
  CoreParticleLabel = new QLabel("Core particle:", manage);
  manageGrid->addWidget(JoinParticlesSpeedButton, 0, 0);
  manageGrid->addWidget(AddThisParticleSpeedButton, 0, 1);
  manageGrid->addWidget(RemoveMPSpeedButton, 0, 2);
  manageGrid->addWidget(CoreParticleLabel, 1, 0, 1, 3);

  auto [pixels, pixelsGrid] = group("Incl. / exclude pixels");
  IncludePixelSpeedButton =
      SpeedButton("Include pixel",
                  "Manually include the selected pixel to the adjacent particle (Ctrl-i will also "
                  "do this). Selected pixel must touch a particle",
                  pixels);
  ExcludePixelSpeedButton =
      SpeedButton("Exclude pixel",
                  "Manually exclude the selected pixel from the adjacent particle (Ctrl-e will "
                  "also do this). Selected pixels must part of a particle",
                  pixels);
  pixelsGrid->addWidget(IncludePixelSpeedButton, 0, 0);
  pixelsGrid->addWidget(ExcludePixelSpeedButton, 0, 1);

  auto [files, filesGrid] = group("Export, save, load");
  ExportMapSpeedButton = SpeedButton("Export image", "Save image to a file", files);
  SaveMPSpeedButton = SpeedButton("Save .pmp", "Save particles to a binary file", files);
  LoadMPSpeedButton = SpeedButton("Load .pmp", "Load particles from a binary file", files);
  filesGrid->addWidget(ExportMapSpeedButton, 0, 0);
  filesGrid->addWidget(SaveMPSpeedButton, 0, 1);
  filesGrid->addWidget(LoadMPSpeedButton, 0, 2);

  auto [measure, measureGrid] = group("Measure on the map");
  MeasurePanel = measure;
  measure->setToolTip(
      "Measure a distance between two points by double-clicking two positions. Double-click a "
      "third point, and the lines continous");
  PlengthLabel = new QLabel("Dimension: ", measure);
  ClearPathSpeedButton = SpeedButton(
      "Clear the path", "Clear the path and the length info (Ctrl-c will also do this)", measure);
  measureGrid->addWidget(PlengthLabel, 0, 0);
  measureGrid->addWidget(ClearPathSpeedButton, 1, 0);

  Label1 = new QLabel("Particle number:", panel);
  GroupLabel = new QLabel("Group:", panel);
  ijLabel = new QLabel("Pixel: ", panel);
  Label4 = new QLabel(panel);
  Label4->setToolTip("Index of the particle in the list");
  auto* particleRow = new QHBoxLayout();
  particleRow->addWidget(Label1, 1);
  particleRow->addWidget(Label4);
  v->addLayout(particleRow);
  for (QLabel* l : {GroupLabel, ijLabel}) {
    l->setWordWrap(true);
    v->addWidget(l);
  }
  RankSpectraListBox = new QListWidget(panel);
  v->addWidget(RankSpectraListBox, 1);
  UpdateSpectraMapsCheckBox = new QCheckBox("Update spectra maps when clicking on MP map", panel);
  UpdateSpectraMapsCheckBox->setChecked(true);
  v->addWidget(UpdateSpectraMapsCheckBox);

  auto run = [this](void (MPmapWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(VEXpipelineCalculateBitBtn, &QPushButton::clicked, this,
          run(&MPmapWindow::VEXpipelineCalculateBitBtnClick));
  connect(KOLpipelineCalculateBitBtn, &QPushButton::clicked, this,
          run(&MPmapWindow::KOLpipelineCalculateBitBtnClick));
  connect(ShowMapBitBtn, &QPushButton::clicked, this, run(&MPmapWindow::ShowMapBitBtnClick));
  connect(ShowMPtableBitBtn, &QPushButton::clicked, this,
          run(&MPmapWindow::ShowMPtableBitBtnClick));
  connect(ClearMapSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::ClearMapSpeedButtonClick));
  connect(WholeMapSpeedButton, &QToolButton::clicked, this, [this] { ShowWholeMap(); });
  connect(LimitMapSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::LimitMapSpeedButtonClick));
  connect(LimitFieldSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::LimitFieldSpeedButtonClick));
  connect(WhatToFindRadioGroup, &RadioGroup::Clicked, this,
          run(&MPmapWindow::WhatToFindRadioGroupClick));
  connect(JoinParticlesSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::JoinParticlesSpeedButtonClick));
  connect(AddThisParticleSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::AddThisParticleSpeedButtonClick));
  connect(RemoveMPSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::RemoveMPSpeedButtonClick));
  connect(IncludePixelSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::IncludePixelSpeedButtonClick));
  connect(ExcludePixelSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::ExcludePixelSpeedButtonClick));
  connect(ExportMapSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::ExportMapSpeedButtonClick));
  connect(SaveMPSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::SaveMPSpeedButtonClick));
  connect(LoadMPSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::LoadMPSpeedButtonClick));
  connect(ClearPathSpeedButton, &QToolButton::clicked, this,
          run(&MPmapWindow::ClearPathSpeedButtonClick));
  connect(RankSpectraListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = RankSpectraListBox->row(item);
    desktop_.Commands().RunCommand([&] { RankSpectraListBoxClick(row); });
  });
  return panel;
}

ParticleChoice MPmapWindow::WhatToShow() const {
  return WhatToFindRadioGroup->ItemIndex() == 1 ? ParticleChoice::AllParticles
                                                : ParticleChoice::OnlyMP;
}

// ---- The grid ----

void MPmapWindow::ClearGrid() {
  Workspace& ws = desktop_.ws;
  palette_ = MPmapPalette(ws.User.Settings, ws.Library);
  const int n = static_cast<int>(palette_.size());
  // One colour level per palette value: value v sits exactly on stop v / (n - 1).
  QCPColorGradient g;
  g.clearColorStops();
  const int levels = std::max(n, 2);
  for (int k = 0; k < levels; ++k)
    g.setColorStopAt(static_cast<double>(k) / (levels - 1),
                     ColourOf(palette_[static_cast<std::size_t>(std::min(k, n - 1))].colour));
  g.setLevelCount(levels);
  g.setColorInterpolation(QCPColorGradient::ciRGB);
  g.setNanHandling(QCPColorGradient::nhTransparent);
  AutoMPmapSeries->setGradient(g);
  AutoMPmapSeries->setDataRange(QCPRange(0, levels - 1));
  AutoMPmapSeries->data()->clear();
  area_ = MapArea{};
  cells_ = Map2D<int>();

  for (QCPGraph* e : legendEntries_) autoMPChart->removeGraph(e);
  legendEntries_.clear();
  for (const PaletteEntry& p : palette_) {
    if (p.value == 0) continue;  // the background needs no legend line
    QCPGraph* e = autoMPChart->addGraph();
    e->setName(Q(p.text));
    e->setLineStyle(QCPGraph::lsNone);
    e->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 0.5), ColourOf(p.colour), 9));
    e->addToLegend();
    legendEntries_.push_back(e);
  }
  xProbSeries->data()->clear();
  yProbSeries->data()->clear();
  desktop_.ws.Particles.CurrentMP = -1;
  autoMPChart->replot();
}

bool MPmapWindow::CoverActiveArea() {
  const Workspace& ws = desktop_.ws;
  area_ = ActiveArea(ws.Mosaic);
  const int w = std::max(area_.Width(), 0), h = std::max(area_.Height(), 0);
  cells_ = Map2D<int>(w, h, -1);
  auto* cells = AutoMPmapSeries->data();
  if (w == 0 || h == 0) {
    cells->clear();
    return false;
  }
  const double r = ws.Mosaic.FPAresolution;
  cells->setSize(w, h);
  cells->setRange(QCPRange((area_.x0 + 0.5) * r, (area_.x1 + 0.5) * r),
                  QCPRange((area_.y0 + 0.5) * r, (area_.y1 + 0.5) * r));
  cells->fill(std::numeric_limits<double>::quiet_NaN());
  return true;
}

void MPmapWindow::DrawFullMap(const std::vector<MapCell>& cells) {
  if (!CoverActiveArea()) {
    autoMPChart->replot();
    return;
  }
  for (const MapCell& c : cells) SetCell(c.x, c.y, c.value);
  FitAxes(area_.x0, area_.x1, area_.y0, area_.y1);
  autoMPChart->replot();
}

void MPmapWindow::SetCell(int x, int y, int value) {
  const int gx = x - area_.x0, gy = y - area_.y0;
  if (!cells_.Contains(gx, gy)) return;
  cells_(gx, gy) = value;
  AutoMPmapSeries->data()->setCell(gx, gy, value);
}

void MPmapWindow::DrawCells(const std::vector<MapCell>& cells) {
  if (cells.empty()) return;
  for (const MapCell& c : cells) SetCell(c.x, c.y, c.value);
  autoMPChart->replot();
}

int MPmapWindow::CellAt(int x, int y) const {
  const int gx = x - area_.x0, gy = y - area_.y0;
  return cells_.Contains(gx, gy) ? cells_(gx, gy) : -1;
}

void MPmapWindow::FitAxes(int x0, int x1, int y0, int y1) {
  const double r = desktop_.ws.Mosaic.FPAresolution;
  autoMPChart->xAxis->setRange(x0 * r, (x1 + 1) * r);
  autoMPChart->yAxis->setRange(y0 * r, (y1 + 1) * r);
  KeepAspect();
}

void MPmapWindow::KeepAspect() {
  view_->TakeCurrent();
  autoMPChart->replot();
}

void MPmapWindow::DrawCrossHair() {
  const CrossHairLines c =
      MPmapCrossHair(desktop_.ws.Mosaic, desktop_.View.MapX, desktop_.View.MapY,
                     desktop_.View.MapOffset, desktop_.View.CrossHairBox);
  xProbSeries->setData(QVector<double>{c.vx1, c.vx2}, QVector<double>{c.vy1, c.vy2}, true);
  yProbSeries->setData(QVector<double>{c.hx1, c.hx2}, QVector<double>{c.hy1, c.hy2}, true);
  autoMPChart->replot();
}

// ---- Pipelines, maps and files ----

void MPmapWindow::VEXpipelineCalculateBitBtnClick() {
  if (!CalculateParticles(desktop_.ws, desktop_.host, Pipeline::VEX)) return;
  desktop_.Commands().UnsavedState().ParticlesReplaced();
  // The analyst wants to see what was found; an empty result has had its message.
  if (!desktop_.ws.Particles.MPlist.empty()) ShowMapBitBtnClick();
  RefillTable();
}

void MPmapWindow::KOLpipelineCalculateBitBtnClick() {
  if (!CalculateParticles(desktop_.ws, desktop_.host, Pipeline::KOL)) return;
  desktop_.Commands().UnsavedState().ParticlesReplaced();
  if (!desktop_.ws.Particles.MPlist.empty()) ShowMapBitBtnClick();
  RefillTable();
}

void MPmapWindow::CrossHairAlongEdges() {
  // After a full map the cross-hair waits along the lower and left edges of its box
  // until a pixel is chosen.
  const double r = desktop_.ws.Mosaic.FPAresolution;
  const auto& b = desktop_.View.CrossHairBox;
  xProbSeries->setData(QVector<double>{b[0] * r, b[0] * r}, QVector<double>{b[2] * r, b[3] * r},
                       true);
  yProbSeries->setData(QVector<double>{b[0] * r, b[1] * r}, QVector<double>{b[2] * r, b[2] * r},
                       true);
  autoMPChart->replot();
}

void MPmapWindow::ShowMapBitBtnClick() {
  Workspace& ws = desktop_.ws;
  const std::vector<MapCell> cells =
      ShowAllMap(ws.User.Settings, ws.Mosaic, ws.Particles, WhatToShow(),
                 {desktop_.View.MPmapShown, desktop_.View.MPmapShownChoice,
                  desktop_.View.CrossHairBox, desktop_.View.CrossHairOverview});
  desktop_.host.SetBusy(true);
  ClearGrid();
  ws.Particles.CurrentMP = -1;
  filtered_ = false;
  SetTitleLines(ShownTitle());
  DrawFullMap(cells);
  CrossHairAlongEdges();
  UpdateTileInfos();
  desktop_.host.SetBusy(false);
  show();
  raise();
}

void MPmapWindow::ShowMPtableBitBtnClick() {
  if (desktop_.ws.Particles.MPlist.empty()) {
    desktop_.host.Message("MP must have been identified before showing them in a table");
    return;
  }
  emit TableAsked();
}

void MPmapWindow::ClearMapSpeedButtonClick() {
  ClearGrid();
}

void MPmapWindow::LimitMapSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  if (ws.Mosaic.MosaicMaxM == 0) {
    // FilteredMap gives the refusal; the dialog is not shown first.
    FilteredMap(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, WhatToShow(),
                {desktop_.View.MPmapShown, desktop_.View.MPmapShownChoice,
                 desktop_.View.CrossHairBox, desktop_.View.CrossHairOverview});
    return;
  }
  desktop_.PolymerFilter->Choose();
  const std::vector<MapCell> cells =
      FilteredMap(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, WhatToShow(),
                  {desktop_.View.MPmapShown, desktop_.View.MPmapShownChoice,
                   desktop_.View.CrossHairBox, desktop_.View.CrossHairOverview});
  if (cells.empty()) return;
  desktop_.host.SetBusy(true);
  ClearGrid();
  filtered_ = true;
  SetTitleLines(ShownTitle());
  DrawFullMap(cells);
  CrossHairAlongEdges();
  UpdateTileInfos();
  desktop_.host.SetBusy(false);
}

void MPmapWindow::LimitFieldSpeedButtonClick() {
  desktop_.LimitField->show();
  desktop_.LimitField->raise();
}

void MPmapWindow::WhatToFindRadioGroupClick() {
  SetTitleLines(ShownTitle());
  DrawCells(WhatToShowChanged(desktop_.ws.User.Settings, desktop_.ws.Mosaic, desktop_.ws.Particles,
                              WhatToShow(), desktop_.View.MPmapShown,
                              desktop_.View.MPmapShownChoice));
}

QStringList MPmapWindow::ShownTitle() const {
  const Workspace& ws = desktop_.ws;
  QStringList lines{Q(MPmapTitle(ws.Particles, WhatToShow(), false))};
  if (!filtered_) return lines;
  QStringList groups;
  for (const RefSpecGroupType& g : ws.Library.RefSpecGroup)
    if (g.ShowIt) groups << Q(g.Group);
  QStringList sizes;
  for (std::size_t k = 1; k < ws.Particles.ShowSizeClass.size(); ++k)
    if (ws.Particles.ShowSizeClass[k])
      sizes << QString::fromUtf8(SizeBoxCaptions()[k]).mid(QString("Show ").size());
  const bool allGroups = static_cast<qsizetype>(ws.Library.RefSpecGroup.size()) == groups.size();
  lines << "filtered: " +
               (allGroups          ? QString("all groups")
                : groups.isEmpty() ? QString("no group")
                                   : groups.join(", ")) +
               "; " +
               (ws.Particles.ShowSizeClass[0] || sizes.isEmpty() ? QString("all sizes")
                                                                 : sizes.join(", "));
  return lines;
}

void MPmapWindow::SetTitleLines(const QStringList& lines) {
  titleLines_ = lines;
  Title->setText(lines.join(", "));
}

MapArea MPmapWindow::ShownBox() const {
  const double r = desktop_.ws.Mosaic.FPAresolution > 0 ? desktop_.ws.Mosaic.FPAresolution : 1;
  if (area_.Width() <= 0 || area_.Height() <= 0) return area_;
  const QCPRange xr = autoMPChart->xAxis->range(), yr = autoMPChart->yAxis->range();
  // A pixel is shown when any part of it is inside the axes; the margin keeps a pixel
  // whose edge only touches an axis end out.
  constexpr double kEdge = 1e-6;
  MapArea box;
  box.x0 = std::max(area_.x0, static_cast<int>(std::floor(xr.lower / r + kEdge)));
  box.x1 = std::min(area_.x1, static_cast<int>(std::ceil(xr.upper / r - kEdge)) - 1);
  box.y0 = std::max(area_.y0, static_cast<int>(std::floor(yr.lower / r + kEdge)));
  box.y1 = std::min(area_.y1, static_cast<int>(std::ceil(yr.upper / r - kEdge)) - 1);
  return box.Width() > 0 && box.Height() > 0 ? box : area_;
}

figures::MPmapFigure MPmapWindow::Figure() const {
  const Workspace& ws = desktop_.ws;
  figures::MPmapFigure f;
  f.Palette = palette_;
  f.PixelSize = ws.Mosaic.FPAresolution > 0 ? ws.Mosaic.FPAresolution : 1;
  // The chart as the analyst sees it: the zoom box, the cells drawn, a legend of what
  // they hold, a title that says what that is.
  f.Area = ShownBox();
  f.Cells = Map2D<int>(std::max(f.Area.Width(), 0), std::max(f.Area.Height(), 0), -1);
  for (int x = f.Area.x0; x <= f.Area.x1; ++x)
    for (int y = f.Area.y0; y <= f.Area.y1; ++y)
      f.Cells(x - f.Area.x0, y - f.Area.y0) = CellAt(x, y);
  f.LegendOfShownOnly = true;
  QStringList lines = titleLines_;
  const bool zoomed = f.Area.x0 != area_.x0 || f.Area.x1 != area_.x1 || f.Area.y0 != area_.y0 ||
                      f.Area.y1 != area_.y1;
  if (zoomed) {
    const char sep = ws.User.Format.DecimalSeparator;
    const double r = f.PixelSize;
    auto um = [&](int a, int b) {
      return FormatGeneral(a * r, sep) + "\u2013" + FormatGeneral((b + 1) * r, sep);
    };
    lines << Q("x " + um(f.Area.x0, f.Area.x1) + " \u00b5m, y " + um(f.Area.y0, f.Area.y1) +
               " \u00b5m");
  }
  // A line each, so that a long title is not cut at the figure's edges.
  f.Title = lines.join("\n").toStdString();
  return f;
}

void MPmapWindow::ExportMapSpeedButtonClick() {
  QApplication::clipboard()->setPixmap(autoMPChart->toPixmap());
  desktop_.ExportMPmap->show();
  desktop_.ExportMPmap->raise();
}

void MPmapWindow::SaveMPSpeedButtonClick() {
  if (pelora::SaveMPSpeedButtonClick(desktop_.ws.Particles, desktop_.ws.Project, desktop_.host))
    desktop_.Commands().UnsavedState().ParticlesSaved();
}

void MPmapWindow::LoadMPSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  if (!pelora::LoadMPSpeedButtonClick(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles,
                                      desktop_.host, WhatToShow(), desktop_.View.MPmapShown,
                                      desktop_.View.MPmapShownChoice))
    return;
  desktop_.Commands().UnsavedState().ParticlesReplaced();
  ClearGrid();
  const MapArea a = ActiveArea(ws.Mosaic);
  desktop_.View.CrossHairBox = {a.x0, a.x1 + 1, a.y0, a.y1 + 1};
  desktop_.View.CrossHairOverview = true;
  DrawFullMap(ParticleMapCells(ws.User.Settings, ws.Mosaic, ws.Particles, WhatToShow()));
  UpdateTileInfos();
  RefillTable();
  show();
  raise();
}

// ---- Manual editing ----

void MPmapWindow::AfterEdit(bool refillTable) {
  (void)refillTable;  // every edit changes a row's figures, so the table follows each one
  UpdateTileInfos();
  // The status line names the particle under the pointer as it is now.
  if (lastHover_) autoMPChartMouseMove(lastHover_->first, lastHover_->second);
  RefillTable();
}

void MPmapWindow::RefillTable() {
  emit ParticlesEdited();
}

void MPmapWindow::JoinParticlesSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  CoreParticleLabel->setText(
      Q(ChooseCoreParticle(ws.Particles, desktop_.View.MapX, desktop_.View.MapY)));
}

void MPmapWindow::AddThisParticleSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  auto step = desktop_.Commands().EditSteps().Begin(
      EditHistory::JoinName(ws, desktop_.View.MapX, desktop_.View.MapY));
  const EditResult r = AddThisParticle(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles,
                                       desktop_.View.MapX, desktop_.View.MapY);
  CoreParticleLabel->setText("Core particle: " + QString::number(ws.Particles.CurrentMP));
  DrawCells(r.cells);
  AfterEdit(r.refillTable);
  step.Done();
}

void MPmapWindow::RemoveMPSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  auto step = desktop_.Commands().EditSteps().Begin(
      EditHistory::RemoveName(ws, desktop_.View.MapX, desktop_.View.MapY));
  auto r = RemoveParticle(ws.Particles, desktop_.View.MapX, desktop_.View.MapY);
  if (!r) return;
  DrawCells(r->cells);
  AfterEdit(r->refillTable);
  step.Done();
}

void MPmapWindow::IncludePixelSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  auto step = desktop_.Commands().EditSteps().Begin(std::string());
  auto r = IncludePixel(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, desktop_.host,
                        desktop_.View.MapX, desktop_.View.MapY, WhatToShow(), EditCaller::Button);
  if (!r) return;
  DrawCells(r->cells);
  AfterEdit(r->refillTable);
  step.Done(EditHistory::IncludeName(ws, desktop_.View.MapX, desktop_.View.MapY));
}

void MPmapWindow::ExcludePixelSpeedButtonClick() {
  Workspace& ws = desktop_.ws;
  auto step = desktop_.Commands().EditSteps().Begin(
      EditHistory::ExcludeName(ws, desktop_.View.MapX, desktop_.View.MapY));
  const EditResult r = ExcludePixel(ws.Mosaic, ws.Library, ws.Particles, desktop_.View.MapX,
                                    desktop_.View.MapY, EditCaller::Button);
  DrawCells(r.cells);
  AfterEdit(r.refillTable);
  step.Done();
}

// ---- The chart ----

void MPmapWindow::autoMPChartClick(double h, double v) {
  Workspace& ws = desktop_.ws;
  if (ws.Particles.MaxFitIndex.Empty()) return;
  MapPixel p = PixelAtPosition(ws.Mosaic, h, v);
  if (area_.Width() > 0 && area_.Height() > 0) {
    const auto onMap = PixelOnMap(ws.Mosaic, h, v, area_.x0, area_.x1, area_.y0, area_.y1,
                                  ScreenPixel(*autoMPChart));
    if (!onMap) return;  // beside the map: no pixel, nothing to show
    p = *onMap;
  }
  desktop_.View.PrevMapX = desktop_.View.MapX;
  desktop_.View.PrevMapY = desktop_.View.MapY;
  desktop_.View.MapX = p.x;
  desktop_.View.MapY = p.y;
  AfterPixelMove(true);
}

void MPmapWindow::autoMPChartDblClick(double h, double v) {
  Workspace& ws = desktop_.ws;
  const MapPixel p = PixelAtPosition(ws.Mosaic, h, v);
  if (desktop_.LimitField->CornerStep() != 0) {
    desktop_.LimitField->MapDoubleClick(p.x, p.y);
    return;
  }
  PlengthLabel->setText(Q(AddMeasuringPoint(path_, ws.User.Format, ws.Mosaic, p.x, p.y)));
  DrawPath();
}

void MPmapWindow::ShowWholeMap() {
  if (area_.Width() <= 0 || area_.Height() <= 0) return;
  FitAxes(area_.x0, area_.x1, area_.y0, area_.y1);
}

void MPmapWindow::autoMPChartMouseMove(double h, double v) {
  const Workspace& ws = desktop_.ws;
  lastHover_ = {h, v};
  const MapPixel p = PixelAtPosition(ws.Mosaic, h, v);
  if (h < 0 || v < 0 || CellAt(p.x, p.y) < 0) {
    HoverLabel->clear();
    return;
  }
  QString text = QString("Pixel [%1, %2]").arg(p.x).arg(p.y);
  if (auto info = PixelInfo(ws.User.Format, ws.Library, ws.Particles, p.x, p.y);
      info && !info->NumberLabel.empty())
    text += ": " + Q(info->ParticleLabel.substr(std::string("Particle: ").size())) + ", " +
            Q(info->GroupLabel);
  HoverLabel->setText(text);
}

void MPmapWindow::DrawPath() {
  QVector<double> xs, ys;
  for (const auto& [x, y] : path_.Points) {
    xs << x;
    ys << y;
  }
  MeasureLengthSeries->setData(xs, ys);
  autoMPChart->replot();
}

void MPmapWindow::ClearPathSpeedButtonClick() {
  path_.Points.clear();
  MeasureLengthSeries->data()->clear();
  PlengthLabel->setText("Dimension: ");
  autoMPChart->replot();
}

void MPmapWindow::AfterScaleZoom() {
  // Zooming out beyond the whole map shows nothing more: it stops at the whole map.
  const double r = desktop_.ws.Mosaic.FPAresolution;
  if (area_.Width() > 0 && r > 0 && autoMPChart->xAxis->range().size() > area_.Width() * r * 1.05 &&
      autoMPChart->yAxis->range().size() > area_.Height() * r * 1.05)
    ShowWholeMap();
  else
    KeepAspect();
}

void MPmapWindow::ZoomByKey(double factor) {
  // About the middle of what is shown, as the wheel zooms about the pointer.
  for (QCPAxis* a : {autoMPChart->xAxis, autoMPChart->yAxis})
    a->scaleRange(factor, a->range().center());
  AfterScaleZoom();
  autoMPChart->replot();
}

void MPmapWindow::autoMPChartKeyDown(QKeyCombination pressed) {
  Workspace& ws = desktop_.ws;
  const QKeySequence sequence(pressed);
  if (sequence == kClearPathKey) {
    ClearPathSpeedButtonClick();
    return;
  }
  if (sequence == kExcludePixelKey || sequence == kIncludePixelKey) {
    const bool exclude = sequence == kExcludePixelKey;
    auto step = desktop_.Commands().EditSteps().Begin(
        EditHistory::ExcludeName(ws, desktop_.View.MapX, desktop_.View.MapY));
    auto r =
        exclude
            ? std::optional(ExcludePixel(ws.Mosaic, ws.Library, ws.Particles, desktop_.View.MapX,
                                         desktop_.View.MapY, EditCaller::Shortcut))
            : IncludePixel(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, desktop_.host,
                           desktop_.View.MapX, desktop_.View.MapY, WhatToShow(),
                           EditCaller::Shortcut);
    if (r) {
      DrawCells(r->cells);
      AfterEdit(r->refillTable);
      if (exclude)
        step.Done();
      else
        step.Done(EditHistory::IncludeName(ws, desktop_.View.MapX, desktop_.View.MapY));
    }
    return;
  }
  // Moving the selection needs no modifier, and takes none into account.
  const int key = pressed.key();
  if (key == Qt::Key_Home) {
    ShowWholeMap();
    return;
  }
  if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus) {
    ZoomByKey(key == Qt::Key_Minus ? 2.0 : 0.5);
    return;
  }
  int dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left:
      dx = -1;
      break;
    case Qt::Key_Right:
      dx = 1;
      break;
    case Qt::Key_Up:
      dy = 1;
      break;
    case Qt::Key_Down:
      dy = -1;
      break;
    default:
      return;
  }
  if (ws.Particles.MaxFitIndex.Empty()) return;
  // The selection stays on the map: a pixel beyond its edge has nothing to show or edit.
  desktop_.View.MapX =
      std::clamp(desktop_.View.MapX + dx, 0, std::max(ws.Mosaic.MosaicMaxM - 1, 0));
  desktop_.View.MapY =
      std::clamp(desktop_.View.MapY + dy, 0, std::max(ws.Mosaic.MosaicMaxN - 1, 0));
  AfterPixelMove(false);
}

void MPmapWindow::autoMPChartZoom() {
  Workspace& ws = desktop_.ws;
  // The drag began with a click; the selection goes back to where it was.
  desktop_.View.MapX = desktop_.View.PrevMapX;
  desktop_.View.MapY = desktop_.View.PrevMapY;
  KeepAspect();
  DrawCrossHair();
  if (desktop_.View.HeatMapShown)
    desktop_.HeatMap->DrawCrossHair(HeatMapCrossHair(ws.Mosaic, desktop_.View.MapX,
                                                     desktop_.View.MapY, desktop_.View.MapOffset));
}

void MPmapWindow::AfterPixelMove(bool fromClick) {
  Workspace& ws = desktop_.ws;
  UpdateTileInfos();
  if (desktop_.View.CrossHairOverview) {
    const MapArea a = ActiveArea(ws.Mosaic);
    desktop_.View.CrossHairBox = {a.x0, a.x1 + 1, a.y0, a.y1 + 1};
  }
  desktop_.View.MapOffset = ws.Mosaic.FPAresolution * 0.5f;
  DrawCrossHair();
  if (fromClick && desktop_.View.HeatMapShown)
    desktop_.HeatMap->DrawCrossHair(HeatMapCrossHair(ws.Mosaic, desktop_.View.MapX,
                                                     desktop_.View.MapY, desktop_.View.MapOffset));
  const bool update = UpdateSpectraMapsCheckBox->isChecked();
  if (update) {
    desktop_.Commands().MapSpectrumUpdate();
    desktop_.Commands().UpdateTileInfos();
  }
  const int owner = OwnerOfPixel(ws.Particles, desktop_.View.MapX, desktop_.View.MapY);
  if (owner >= 0) emit ParticleAtPixel(owner);
  if (auto ref = FirstReferenceAt(ws.Particles, desktop_.View.MapX, desktop_.View.MapY))
    desktop_.Commands().SelectReferenceRow(static_cast<int>(*ref), update);
  autoMPChart->setFocus();
}

void MPmapWindow::PrepareBareExport(bool bare) {
  view_->SetActive(!bare);  // the square picture has axes of its own
  xProbSeries->setVisible(!bare);
  yProbSeries->setVisible(!bare);
  QCPAxis* xa = autoMPChart->xAxis;
  QCPAxis* ya = autoMPChart->yAxis;
  if (!bare) {
    xa->setRange(savedView_[0], savedView_[1]);
    ya->setRange(savedView_[2], savedView_[3]);
    return;
  }
  savedView_[0] = xa->range().lower;
  savedView_[1] = xa->range().upper;
  savedView_[2] = ya->range().lower;
  savedView_[3] = ya->range().upper;
  if (area_.Width() <= 0 || area_.Height() <= 0) return;
  const double r = desktop_.ws.Mosaic.FPAresolution;
  // The window's aspect widens one axis beyond the map; the picture shows only the map.
  const double x0 = std::max(xa->range().lower, area_.x0 * r),
               x1 = std::min(xa->range().upper, (area_.x1 + 1) * r),
               y0 = std::max(ya->range().lower, area_.y0 * r),
               y1 = std::min(ya->range().upper, (area_.y1 + 1) * r);
  if (x1 <= x0 || y1 <= y0) return;
  const double half = std::max(x1 - x0, y1 - y0) / 2, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  xa->setRange(cx - half, cx + half);
  ya->setRange(cy - half, cy + half);
}

void MPmapWindow::FollowSelectedPixel() {
  if (isVisible() && !desktop_.ws.Particles.MaxFitIndex.Empty()) DrawCrossHair();
}

void MPmapWindow::UpdateTileInfos() {
  const Workspace& ws = desktop_.ws;
  auto info =
      PixelInfo(ws.User.Format, ws.Library, ws.Particles, desktop_.View.MapX, desktop_.View.MapY);
  if (!info) return;
  RankSpectraListBox->clear();
  for (const std::string& line : info->RankLines) RankSpectraListBox->addItem(Q(line));
  ijLabel->setText(Q(info->PixelLabel));
  Label1->setText(Q(info->ParticleLabel));
  GroupLabel->setText(Q(info->GroupLabel));
  Label4->setText(Q(info->NumberLabel));
}

void MPmapWindow::RankSpectraListBoxClick(int row) {
  const Workspace& ws = desktop_.ws;
  const MFshortType* e = MaxFitEntryAt(ws.Particles, desktop_.View.MapX, desktop_.View.MapY);
  if (e == nullptr || row < 0 || static_cast<std::size_t>(row) >= e->RefIndex.size()) return;
  const bool update = UpdateSpectraMapsCheckBox->isChecked();
  desktop_.Commands().SelectReferenceRow(
      static_cast<int>(e->RefIndex[static_cast<std::size_t>(row)]), update);
  if (update) desktop_.Commands().MapSpectrumUpdate();
}

void MPmapWindow::ZoomToParticle(const TableRowZoom& z) {
  Workspace& ws = desktop_.ws;
  ClearGrid();
  // The grid keeps covering the active area so that later edits land in it; only
  // the box is drawn and the axes show just the box.
  CoverActiveArea();
  for (const auto& c : z.Cells) SetCell(c[0], c[1], c[2]);
  // Only this particle is drawn, and the title says so.
  filtered_ = false;
  if (auto info = PixelInfo(ws.User.Format, ws.Library, ws.Particles, z.MapX, z.MapY)) {
    const std::string prefix = "Particle: ";
    std::string name = info->ParticleLabel;
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    const aMPtype& mp = ws.Particles.MPlist[static_cast<std::size_t>(z.Particle)];
    const std::string group =
        mp.RefIndex < ws.Library.RefSpec.size() ? ws.Library.RefSpec[mp.RefIndex].Group : "";
    SetTitleLines({Q("MP map: " + name + (group.empty() ? "" : " (" + group + ")"))});
  }
  desktop_.View.CrossHairBox = {z.X0, z.X1 + 1, z.Y0, z.Y1 + 1};
  desktop_.View.MapOffset = ws.Mosaic.FPAresolution * 0.5f;
  DrawCrossHair();
  FitAxes(z.X0, z.X1, z.Y0, z.Y1);
}

// ---- Showing and closing ----

void MPmapWindow::FormShow() {
  Workspace& ws = desktop_.ws;
  desktop_.View.MapOffset = ws.Mosaic.FPAresolution * 0.5f;
  emit Opened();
  ws.Particles.CurrentMP = -1;
  VEXpipelineCalculateBitBtn->setFocus();
}

void MPmapWindow::FormClose() {
  // The max-fit map stays: it holds the owners of the hand-edited particles, which
  // "Show all map" must draw again when the window comes back.
  ClearGrid();
  desktop_.View.MPmapShown = false;
}

bool MPmapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == autoMPChart && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    desktop_.Commands().RunCommand([&] { autoMPChartKeyDown(k->keyCombination()); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MPmapWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QWidget::showEvent(event);
}

void MPmapWindow::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void MPmapWindow::ShowParticlesAgain() {
  Workspace& ws = desktop_.ws;
  if (desktop_.View.MPmapShown && !cells_.Empty()) {
    std::vector<MapCell> cells;
    if (filtered_) {
      // The filter's cells come with the map state of a new full map, which an undo
      // does not start: the selection, core and cross-hair stay.
      const auto keepCore = ws.Particles.CurrentMP;
      const auto keepBox = desktop_.View.CrossHairBox;
      const bool keepOverview = desktop_.View.CrossHairOverview;
      cells = FilteredMap(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, WhatToShow(),
                          {desktop_.View.MPmapShown, desktop_.View.MPmapShownChoice,
                           desktop_.View.CrossHairBox, desktop_.View.CrossHairOverview});
      ws.Particles.CurrentMP = keepCore;
      desktop_.View.CrossHairBox = keepBox;
      desktop_.View.CrossHairOverview = keepOverview;
    } else {
      cells = ParticleMapCells(ws.User.Settings, ws.Mosaic, ws.Particles, WhatToShow());
    }
    DrawCells(cells);
  }
  UpdateTileInfos();
  RefillTable();
}

}  // namespace pelora::ui
