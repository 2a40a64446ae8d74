// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LimitFieldWindow.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/Desktop.h"
#include "ui/EditHistory.h"
#include "ui/RadioGroup.h"

namespace pelora::ui {

LimitFieldWindow::LimitFieldWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Limit the field");
  auto* layout = new QVBoxLayout(this);
  Label2 = new QLabel(
      "Limit the field of view to a rectangle. Choose an upper right and a lower left corner on "
      "the "
      "map by double-clicking on the map twice. Alternatively you can write the coordinates in "
      "manually",
      this);
  Label2->setWordWrap(true);
  layout->addWidget(Label2);
  LimitFieldStringGrid = new TStringGrid(3, 5, 1, 1, this);
  LimitFieldStringGrid->SetEditable(true);
  LimitFieldStringGrid->SetColWidth(0, 175);
  LimitFieldStringGrid->SetColWidth(1, 80);
  LimitFieldStringGrid->SetColWidth(2, 80);
  LimitFieldStringGrid->SetCell(1, 0, "x");
  LimitFieldStringGrid->SetCell(2, 0, "y");
  const char* rows[4] = {
      "Lower left corner coordinate [\u00b5m]", "Lower right corner coordinate [\u00b5m]",
      "Upper left corner coordinate [\u00b5m]", "Upper right corner coordinate [\u00b5m]"};
  for (int r = 0; r < 4; ++r) LimitFieldStringGrid->SetCell(0, r + 1, QString::fromUtf8(rows[r]));
  LimitFieldStringGrid->FitToCells();
  layout->addWidget(LimitFieldStringGrid);
  LimitedFieldRadioGroup =
      new RadioGroup("Limiting the analyzed field", {"Unlimited field", "Limited field"}, this);
  layout->addWidget(LimitedFieldRadioGroup);
  OKBitBtn = new QPushButton("OK", this);
  layout->addWidget(OKBitBtn, 0, Qt::AlignRight);
  Label2->setMaximumWidth(LimitFieldStringGrid->width());
  connect(OKBitBtn, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { OKBitBtnClick(); }); });
}

FieldCornerTable LimitFieldWindow::Table() const {
  FieldCornerTable table;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) table[r][c] = LimitFieldStringGrid->CellText(c + 1, r + 1);
  return table;
}

void LimitFieldWindow::SetTable(const FieldCornerTable& table) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) LimitFieldStringGrid->SetCellText(c + 1, r + 1, table[r][c]);
}

void LimitFieldWindow::MapDoubleClick(int x, int y) {
  Workspace& ws = desktop_.ws;
  if (cornerStep_ == 0) return;
  FieldCornerTable table = Table();
  cornerStep_ = static_cast<std::uint8_t>(FieldCornerDoubleClick(
      table, cornerStep_, x, y, ws.Mosaic.FPAresolution, ws.User.Format.DecimalSeparator));
  SetTable(table);
}

void LimitFieldWindow::OKBitBtnClick() {
  const bool limited = LimitedFieldRadioGroup->ItemIndex() == 1;
  auto step = desktop_.Commands().EditSteps().Begin(EditHistory::FieldLimitName(limited));
  ApplyFieldLimit(desktop_.ws.User.Format, desktop_.ws.Mosaic, desktop_.ws.Particles, Table(),
                  limited);
  step.Done();
  close();
}

// The window system's own showing and hiding (minimising, restoring) leave the
// corner step alone: a pair of double clicks may span them.
void LimitFieldWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) cornerStep_ = 1;
}

void LimitFieldWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) cornerStep_ = 0;
}

}  // namespace pelora::ui
