// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TileChooserWindow.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <vector>

#include "tiles/Mosaic.h"
#include "tiles/TileChooser.h"
#include "ui/CarbonStyle.h"
#include "ui/Desktop.h"

namespace pelora::ui {

TileChooserWindow::TileChooserWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Choose tiles");
  resize(598, 702);
  auto* layout = new QVBoxLayout(this);
  Chart = new QCustomPlot(this);
  Chart->plotLayout()->insertRow(0);
  auto* title = new QCPTextElement(Chart, "All tiles in the project",
                                   QFont(font().family(), 10, QFont::Bold));
  Chart->plotLayout()->addElement(0, 0, title);
  Chart->xAxis->setLabel("X tile number");
  Chart->yAxis->setLabel("Y tile number");
  for (QCPAxis* a : {Chart->xAxis, Chart->yAxis}) {
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(1.0);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    a->setTicker(ticker);
    a->setSubTicks(false);
  }
  StyleChart(*Chart);
  title->setTextColor(CarbonText());
  UseTilesSeries = new QCPColorMap(Chart->xAxis, Chart->yAxis);
  // The palette: 0 white, 1 purple, 2 green.
  QCPColorGradient g;
  g.clearColorStops();
  g.setColorStopAt(0.0, CellColour(0));
  g.setColorStopAt(0.5, CellColour(1));
  g.setColorStopAt(1.0, CellColour(2));
  g.setLevelCount(3);
  UseTilesSeries->setGradient(g);
  UseTilesSeries->setInterpolate(false);
  UseTilesSeries->setDataRange(QCPRange(0, 2));
  layout->addWidget(Chart, 1);
  auto swatch = [](int value, const char* text) {
    return QString(
               "<span style=\"background-color:%1; color:%1;\">&nbsp;&nbsp;&nbsp;&nbsp;</span>"
               "&nbsp;%2")
        .arg(CellColour(value).name(), text);
  };
  Legend =
      new QLabel(swatch(1, "shown in the overviews") + "&nbsp;&nbsp;&nbsp;" + swatch(0, "hidden") +
                     "&nbsp;&nbsp;&nbsp;" + swatch(2, "marked (hidden)") +
                     "&nbsp;&nbsp;&nbsp;A click on a tile changes its mark.",
                 this);
  Legend->setTextFormat(Qt::RichText);
  layout->addWidget(Legend);
  connect(Chart, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
    const QPointF p = e->position();
    int k = PointAt(Chart->xAxis->pixelToCoord(p.x()), Chart->yAxis->pixelToCoord(p.y()));
    if (k >= 0) desktop_.Commands().RunCommand([&] { UseTilesSeriesClick(k); });
  });

  auto* controls = new QGridLayout();
  auto spin = [this] {
    auto* s = new QSpinBox(this);
    s->setRange(0, 9999);
    return s;
  };
  XlowSpinEdit = spin();
  XhighSpinEdit = spin();
  YlowSpinEdit = spin();
  YhighSpinEdit = spin();
  controls->addWidget(new QLabel("Select X from", this), 0, 0);
  controls->addWidget(XlowSpinEdit, 0, 1);
  controls->addWidget(new QLabel("to", this), 0, 2);
  controls->addWidget(XhighSpinEdit, 0, 3);
  controls->addWidget(new QLabel("Select Y from", this), 1, 0);
  controls->addWidget(YlowSpinEdit, 1, 1);
  controls->addWidget(new QLabel("to", this), 1, 2);
  controls->addWidget(YhighSpinEdit, 1, 3);
  SelectRangeBitBtn = new QPushButton("Select range", this);
  ClearBitBtn = new QPushButton("Clear all", this);
  SelectAllBitBtn = new QPushButton("Select all", this);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  controls->addWidget(SelectRangeBitBtn, 0, 4);
  controls->addWidget(ClearBitBtn, 0, 5);
  controls->addWidget(SelectAllBitBtn, 1, 4);
  controls->addWidget(OKBitBtn, 1, 5);
  layout->addLayout(controls);
  // Tab goes through the controls as they are read, row by row.
  QWidget* order[] = {XlowSpinEdit, XhighSpinEdit, SelectRangeBitBtn, ClearBitBtn,
                      YlowSpinEdit, YhighSpinEdit, SelectAllBitBtn,   OKBitBtn};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
  auto run = [this](void (TileChooserWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(SelectRangeBitBtn, &QPushButton::clicked, this,
          run(&TileChooserWindow::SelectRangeBitBtnClick));
  connect(ClearBitBtn, &QPushButton::clicked, this, run(&TileChooserWindow::ClearBitBtnClick));
  connect(SelectAllBitBtn, &QPushButton::clicked, this,
          run(&TileChooserWindow::SelectAllBitBtnClick));
  connect(OKBitBtn, &QPushButton::clicked, this, run(&TileChooserWindow::OKBitBtnClick));
}

QColor TileChooserWindow::CellColour(int value) {
  switch (value) {
    case 1:
      return QColor(100, 50, 150);
    case 2:
      return QColor(50, 200, 12);
    default:
      return Qt::white;
  }
}

void TileChooserWindow::Plot() {
  const Workspace& ws = desktop_.ws;
  const int nm = ws.Mosaic.ActiveTiles.SizeX(), nn = ws.Mosaic.ActiveTiles.SizeY();
  auto* cells = UseTilesSeries->data();
  Chart->clearItems();
  if (nm == 0 || nn == 0) {
    cells->clear();
    Chart->replot();
    return;
  }
  // The tile of each cell, by its place relative to the mosaic's first tile.
  std::vector<int> tileAt(static_cast<std::size_t>(nm * nn), -1);
  for (std::size_t h = 0; h < ws.Mosaic.FPAtiles.size(); ++h) {
    const int m = ws.Mosaic.FPAtiles[h].mTile - ws.Mosaic.mTileMin;
    const int n = ws.Mosaic.FPAtiles[h].nTile - ws.Mosaic.nTileMin;
    if (m >= 0 && n >= 0 && m < nm && n < nn)
      tileAt[static_cast<std::size_t>(m * nn + n)] = static_cast<int>(h);
  }
  const QPen border(CarbonWindow(), 2);
  QFont numberFont = font();
  numberFont.setBold(true);
  for (int m = 0; m < nm; ++m)
    for (int n = 0; n < nn; ++n) {
      auto* box = new QCPItemRect(Chart);
      box->topLeft->setCoords(m - 0.5, n + 0.5);
      box->bottomRight->setCoords(m + 0.5, n - 0.5);
      box->setPen(border);
      box->setBrush(Qt::NoBrush);
      box->setSelectable(false);
      const int h = tileAt[static_cast<std::size_t>(m * nn + n)];
      if (h < 0) continue;
      auto* number = new QCPItemText(Chart);
      number->position->setCoords(m, n);
      number->setText(QString::number(h + 1));
      number->setFont(numberFont);
      // Readable on each of the three colours.
      number->setColor(ws.Mosaic.ActiveTiles.At(m, n) == 0 ? QColor(40, 40, 40) : Qt::white);
      number->setSelectable(false);
    }
  cells->setSize(nm, nn);
  cells->setRange(QCPRange(0, nm - 1), QCPRange(0, nn - 1));
  if (nm == 1) cells->setKeyRange(QCPRange(0, 0));
  for (int m = 0; m < nm; ++m)
    for (int n = 0; n < nn; ++n) cells->setCell(m, n, ws.Mosaic.ActiveTiles.At(m, n));
  UseTilesSeries->setDataRange(QCPRange(0, 2));
  Chart->xAxis->setRange(-0.5, nm - 0.5);
  Chart->yAxis->setRange(-0.5, nn - 0.5);
  Chart->replot();
}

int TileChooserWindow::PointAt(double x, double y) const {
  const Workspace& ws = desktop_.ws;
  const int m = static_cast<int>(std::lround(x)), n = static_cast<int>(std::lround(y));
  if (m < 0 || n < 0 || m >= ws.Mosaic.ActiveTiles.SizeX() || n >= ws.Mosaic.ActiveTiles.SizeY())
    return -1;
  return m * (ws.Mosaic.nTileMaxRel + 1) + n;
}

void TileChooserWindow::FormShow() {
  Plot();
  const Workspace& ws = desktop_.ws;
  XlowSpinEdit->setValue(ws.Mosaic.ActiveMmin);
  XhighSpinEdit->setValue(ws.Mosaic.ActiveMmax);
  YlowSpinEdit->setValue(ws.Mosaic.ActiveNmin);
  YhighSpinEdit->setValue(ws.Mosaic.ActiveNmax);
}

void TileChooserWindow::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TileChooserWindow::UseTilesSeriesClick(int pointIndex) {
  CycleActiveTile(desktop_.ws.Mosaic, pointIndex);
  Plot();
}

void TileChooserWindow::SelectRangeBitBtnClick() {
  SelectActiveTileRange(desktop_.ws.Mosaic, XlowSpinEdit->value(), XhighSpinEdit->value(),
                        YlowSpinEdit->value(), YhighSpinEdit->value());
  Plot();
}

void TileChooserWindow::ClearBitBtnClick() {
  SetAllActiveTiles(desktop_.ws.Mosaic, 0);
  Plot();
}

void TileChooserWindow::SelectAllBitBtnClick() {
  SetAllActiveTiles(desktop_.ws.Mosaic, 1);
  Plot();
}

void TileChooserWindow::OKBitBtnClick() {
  ComputeActiveBox(desktop_.ws.Mosaic);
  accept();
}

}  // namespace pelora::ui
