// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SingleSpecCorrWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/SingleSpectrumMatch.h"
#include "analysis/SpectrumView.h"
#include "core/Paths.h"
#include "ui/Desktop.h"
#include "ui/SpectrumChart.h"

namespace pelora::ui {

SingleSpecCorrWindow::SingleSpecCorrWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Single spectrum correlation");
  auto* outer = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout();
  outer->addLayout(layout, 2);
  RefSpecListBox = new QListWidget(this);
  RefSpecListBox->setMinimumSize(420, 240);
  layout->addWidget(RefSpecListBox, 1);
  auto* charts = new QVBoxLayout();
  outer->addLayout(charts, 3);
  SpecAChart = new SpectrumChart("Spectrum", this);
  SpecBChart = new SpectrumChart("1st derivative of the spectrum", this);
  for (SpectrumChart* c : {SpecAChart, SpecBChart}) {
    c->setMinimumSize(420, 200);
    c->yAxis->setLabel("Spectrum");
    charts->addWidget(c, 1);
  }
  // The panel of the buttons: "&Close" stays 15 pixels from its right edge.
  auto* panel = new QHBoxLayout();
  panel->setContentsMargins(0, 0, 15, 0);
  BitBtn1 = new QPushButton("Export results", this);
  CloseBitBtn = new QPushButton("&Close", this);
  panel->addWidget(BitBtn1);
  panel->addStretch(1);
  panel->addWidget(CloseBitBtn);
  layout->addLayout(panel);
  // Tab reads the left column (the list and its buttons) before the charts beside it.
  QWidget* order[] = {RefSpecListBox, BitBtn1, CloseBitBtn, SpecAChart, SpecBChart};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
  auto run = [this](void (SingleSpecCorrWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(RefSpecListBox, &QListWidget::itemClicked, this,
          run(&SingleSpecCorrWindow::RefSpecListBoxClick));
  connect(BitBtn1, &QPushButton::clicked, this, run(&SingleSpecCorrWindow::BitBtn1Click));
  connect(CloseBitBtn, &QPushButton::clicked, this, run(&SingleSpecCorrWindow::CloseBitBtnClick));
  resize(1100, 520);
}

void SingleSpecCorrWindow::ShowResults(const std::string& spectrumPath) {
  SpectrumPath = spectrumPath;
  FormShow();
  show();
  raise();
  RefSpecListBoxClick();
}

void SingleSpecCorrWindow::FormShow() {
  RefSpecListBox->clear();
  for (const std::string& line : SingleSpecResultLines(desktop_.ws.User.Format, desktop_.ws.Single))
    RefSpecListBox->addItem(QString::fromStdString(line));
  if (RefSpecListBox->count() > 0) RefSpecListBox->setCurrentRow(0);
  setWindowTitle(QString::fromStdString(FileNameOf(SpectrumPath)));
}

void SingleSpecCorrWindow::RefSpecListBoxClick() {
  const int line = RefSpecListBox->currentRow();
  if (line < 0) return;
  DrawCharts();
  RefSpecListBox->setFocus();
}

void SingleSpecCorrWindow::DrawCharts() {
  const Workspace& ws = desktop_.ws;
  const int line = RefSpecListBox->currentRow();
  const bool haveRef =
      line >= 0 && static_cast<std::size_t>(line) < ws.Single.SingleSpecRank.size();
  const std::size_t ref =
      haveRef ? SingleSpecRefForLine(ws.Single, line) : ws.Library.RefSpec.size();
  const QString name = ref < ws.Library.RefSpec.size()
                           ? QString::fromStdString(ws.Library.RefSpec[ref].Heading)
                           : "Reference";
  SpecBChart->SetTitle(ws.User.Settings.SpectraOrderToShow == 1 ? "1st derivative of the spectrum"
                                                                : "2nd derivative of the spectrum");
  for (SpectrumChart* c : {SpecAChart, SpecBChart}) {
    const bool lower = c == SpecBChart;
    SpectrumChart::SetPoints(c->MapSpec, SingleSpecPoints(ws.User.Settings, ws.Single, lower));
    SpectrumChart::SetPoints(c->RefOne,
                             SingleSpecRefPoints(ws.User.Settings, ws.Single, ref, lower));
    c->SetCurveNames(QString::fromStdString(FileNameOf(SpectrumPath)), name);
    c->Rescale(false);
    c->replot();
  }
}

void SingleSpecCorrWindow::BitBtn1Click() {
  if (!SingleSpecExportClick(desktop_.ws.User.Format, desktop_.ws.Single, desktop_.host,
                             SpectrumPath))
    return;
  // Separators inside the names became "_" in the ranking too.
  const int row = RefSpecListBox->currentRow();
  FormShow();
  if (row >= 0 && row < RefSpecListBox->count()) RefSpecListBox->setCurrentRow(row);
}

void SingleSpecCorrWindow::CloseBitBtnClick() {
  SingleSpecCorrCloseClick(desktop_.ws.Single);
  close();
}

}  // namespace pelora::ui
