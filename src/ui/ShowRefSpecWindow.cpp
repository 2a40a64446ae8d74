// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShowRefSpecWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/Host.h"
#include "core/Paths.h"
#include "library/RefSpecWriter.h"
#include "ui/AlignedStringGrid.h"
#include "ui/Desktop.h"

namespace pelora::ui {

namespace {
constexpr int kRows = 6;  // heading, three thresholds, category, density
}

ShowRefSpecWindow::ShowRefSpecWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Reference spectra parameters");
  auto* layout = new QVBoxLayout(this);
  RefSpecStringGrid = new TStringGrid(2, kRows, 1, 1, this);
  RefSpecStringGrid->SetEditable(true);
  layout->addWidget(RefSpecStringGrid, 1);
  auto* buttons = new QHBoxLayout();
  BitBtn1 = new QPushButton("Change all threshold to the values of the first column", this);
  SaveBitBtn = new QPushButton("Save as reference file", this);
  SaveBitBtn->setToolTip(
      "Applies the grid and writes the library with its parameters into a new reference spectra "
      "file");
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(SaveBitBtn);
  CancelBitBtn = new QPushButton("Cancel", this);
  buttons->addStretch(1);
  buttons->addWidget(OKBitBtn);
  buttons->addWidget(CancelBitBtn);
  layout->addLayout(buttons);
  auto run = [this](auto f) { return [this, f] { desktop_.Commands().RunCommand([&] { f(); }); }; };
  connect(BitBtn1, &QPushButton::clicked, this, run([this] { BitBtn1Click(); }));
  connect(SaveBitBtn, &QPushButton::clicked, this, run([this] { SaveBitBtnClick(); }));
  connect(OKBitBtn, &QPushButton::clicked, this, [this] {
    bool ok = false;
    desktop_.Commands().RunCommand([&] { ok = OKBitBtnClick(); });
    if (ok) accept();
  });
  // The library keeps its parameters; the grid is filled from them at the next showing.
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void ShowRefSpecWindow::SetGridCells(const RefSpecParameterGrid& grid) {
  const int cols = static_cast<int>(grid.Columns.size());
  RefSpecStringGrid->setColumnCount(std::max(cols, 2));
  RefSpecStringGrid->setRowCount(kRows);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < kRows; ++r) RefSpecStringGrid->SetCellText(c, r, grid.Columns[c][r]);
  // 150 pixels, or wider where this font needs it for the row captions.
  int captions = 150;
  for (int r = 0; r < kRows; ++r)
    captions = std::max(
        captions,
        RefSpecStringGrid->fontMetrics().horizontalAdvance(RefSpecStringGrid->Cell(0, r)) + 12);
  RefSpecStringGrid->SetColWidth(0, captions);
  // Reference columns as wide as their names, within reason.
  for (int c = 1; c < RefSpecStringGrid->columnCount(); ++c)
    RefSpecStringGrid->SetColWidth(
        c,
        std::clamp(
            RefSpecStringGrid->fontMetrics().horizontalAdvance(RefSpecStringGrid->Cell(c, 0)) + 12,
            90, 240));
  // Every row, and every column up to a screenful; a larger library scrolls sideways.
  int w = 2 * RefSpecStringGrid->frameWidth(), h = w;
  for (int c = 0; c < RefSpecStringGrid->columnCount(); ++c) w += RefSpecStringGrid->columnWidth(c);
  for (int r = 0; r < kRows; ++r) h += RefSpecStringGrid->rowHeight(r);
  const int maxWidth = 1200;
  if (w > maxWidth) h += RefSpecStringGrid->horizontalScrollBar()->sizeHint().height();
  RefSpecStringGrid->setMinimumSize(std::min(w, maxWidth), h);
  RefSpecStringGrid->setMaximumHeight(h);
  adjustSize();
}

RefSpecParameterGrid ShowRefSpecWindow::GridCells() const {
  RefSpecParameterGrid grid;
  for (int c = 0; c < RefSpecStringGrid->columnCount(); ++c) {
    RefSpecParameterColumn col;
    for (int r = 0; r < kRows; ++r) col[r] = RefSpecStringGrid->CellText(c, r);
    grid.Columns.push_back(col);
  }
  // Without a library the grid keeps one empty column beside the captions.
  if (!desktop_.ws.Library.RefSpecLoaded) grid.Columns.resize(1);
  return grid;
}

void ShowRefSpecWindow::FormShow() {
  SetGridCells(BuildRefSpecParameterGrid(desktop_.ws.User.Format, desktop_.ws.Library));
}

void ShowRefSpecWindow::BitBtn1Click() {
  if (!desktop_.ws.Library.RefSpecLoaded) return;
  RefSpecParameterGrid grid = GridCells();
  CopyFirstThresholdsToAll(grid);
  SetGridCells(grid);
}

bool ShowRefSpecWindow::OKBitBtnClick() {
  ApplyRefSpecParameterGrid(desktop_.ws.User.Format, desktop_.ws.Library, GridCells());
  desktop_.Commands().RefreshRefSpecNames();
  return true;
}

void ShowRefSpecWindow::SaveBitBtnClick() {
  Workspace& ws = desktop_.ws;
  if (!ws.Library.RefSpecLoaded) {
    desktop_.host.Message(
        "Please choose a reference spectrum file before conducting this operation");
    return;
  }
  OKBitBtnClick();
  FileDialog d;
  d.Title = "Save the reference spectra with their parameters";
  d.Filter = "Reference spectra file (*.txt)|*.TXT";
  d.DefaultExt = ".txt";
  d.FileName = FolderOf(ws.Library.RefSpecFile) + StemOf(ws.Library.RefSpecFile) + "_edited.txt";
  auto path = desktop_.host.SaveFile(d);
  if (!path) return;
  if (std::filesystem::exists(*path) && !desktop_.host.Confirm("Overwrite existing file?")) return;
  WriteRefSpecFile(ws.Library, *path);
}

void ShowRefSpecWindow::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

}  // namespace pelora::ui
