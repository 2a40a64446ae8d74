// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FilterHeatmapWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/HeatMapFilter.h"
#include "ui/Desktop.h"
#include "ui/HeatMapWindow.h"

namespace pelora::ui {

FilterHeatmapWindow::FilterHeatmapWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Pelora_FilterHeatmapForm");
  auto* layout = new QGridLayout(this);
  const QString hint =
      "Cut off: Correlation on raw spectrum. For r an slope the value must be higher than the cut "
      "of. For "
      "intercept the absolute value must be below the cut of";
  auto* heads = new QHBoxLayout();
  heads->setSpacing(0);
  for (const char* t :
       {"Cut off: raw spectrum", "Cut off: 1st derivative", "Cut off: 2nd derivative"}) {
    auto* h = new QLabel(t, this);
    h->setAlignment(Qt::AlignCenter);
    h->setFrameShape(QFrame::Panel);
    h->setFrameShadow(QFrame::Raised);
    h->setFixedWidth(2 * 80);
    h->setToolTip(hint);
    heads->addWidget(h);
  }
  heads->addStretch(1);
  layout->addLayout(heads, 0, 0, 1, 2);
  StringGridCorThreshold = new TStringGrid(6, 3, 0, 1, this);
  StringGridCorThreshold->setToolTip(hint);
  StringGridCorThreshold->SetEditable(true);
  for (int c = 0; c < 6; ++c) StringGridCorThreshold->SetColWidth(c, 80);
  StringGridCorThreshold->FitToCells();
  layout->addWidget(StringGridCorThreshold, 1, 0, 1, 2);
  Label1 = new QLabel("Click an item to set a filter", this);
  Label2 = new QLabel("Change numbers in the grid to manually change the filters", this);
  layout->addWidget(Label1, 2, 0);
  layout->addWidget(Label2, 2, 1);
  FiltersListBox = new QListWidget(this);
  FiltersListBox->setFixedHeight(6 * 20 + 8);
  layout->addWidget(FiltersListBox, 3, 0);
  auto* buttons = new QVBoxLayout();
  FilterProbBitBtn = new QPushButton("Filter probability map  ", this);
  ShowHeatmapBitBtn = new QPushButton("Show heatmap           ", this);
  CloseBitBtn = new QPushButton("Close", this);
  buttons->addWidget(FilterProbBitBtn);
  buttons->addWidget(ShowHeatmapBitBtn);
  buttons->addWidget(CloseBitBtn);
  buttons->addStretch(1);
  layout->addLayout(buttons, 3, 1);
  connect(FiltersListBox, &QListWidget::itemClicked, this, [this] { FiltersListBoxClick(); });
  connect(FilterProbBitBtn, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { FilterProbBitBtnClick(); }); });
  connect(ShowHeatmapBitBtn, &QPushButton::clicked, this, [this] {
    desktop_.Commands().RunCommand([&] { desktop_.Commands().ShowHeatmapBitBtnClick(); });
  });
  connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::close);
  FormCreate();
}

void FilterHeatmapWindow::FormCreate() {
  for (int c = 0; c < 6; ++c) {
    StringGridCorThreshold->SetCell(c, 0, c % 2 == 0 ? "Pearson r\u00b2" : "slope");
    StringGridCorThreshold->SetColsDefaultAlignment(c, Alignment::Center);
  }
  for (const char* level : kFilterLevels) FiltersListBox->addItem(level);
  FiltersListBox->setCurrentRow(0);
  FiltersListBoxClick();
}

void FilterHeatmapWindow::FiltersListBoxClick() {
  const int level = FiltersListBox->currentRow() + 1;
  if (level < 1) return;
  auto cells = FilterLevelCells(level, desktop_.ws.User.Format.DecimalSeparator);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) StringGridCorThreshold->SetCellText(c, r + 1, cells[r][c]);
}

std::array<std::array<std::string, 6>, 2> FilterHeatmapWindow::CutCells() const {
  std::array<std::array<std::string, 6>, 2> cells;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) cells[r][c] = StringGridCorThreshold->CellText(c, r + 1);
  return cells;
}

void FilterHeatmapWindow::FilterProbBitBtnClick() {
  Workspace& ws = desktop_.ws;
  if (!ws.Analysis.ProbMapLoaded) {
    desktop_.host.Message("You must analyze for spectra fit before filtering the probability map");
    return;
  }
  desktop_.Commands().ChooseRefSpecCheckListBoxClick();
  desktop_.HeatMap->show();
  desktop_.Commands().CheckwRangeActive();
  FilterProbMap(ws.Library, ws.Analysis, FilterCutsFromCells(CutCells()));
  desktop_.HeatMap->DrawProbMap();
}

}  // namespace pelora::ui
