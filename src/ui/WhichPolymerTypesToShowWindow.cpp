// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WhichPolymerTypesToShowWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Desktop.h"

namespace pelora::ui {

std::array<bool, 9> SizeBoxesAfterClick(std::array<bool, 9> boxes, int clicked) {
  if (clicked == 0) {
    if (boxes[0])
      for (int k = 1; k < 9; ++k) boxes[k] = false;
  } else if (clicked > 0 && clicked < 9) {
    boxes[0] = false;
  }
  return boxes;
}

const std::array<const char*, 9>& SizeBoxCaptions() {
  static const std::array<const char*, 9> captions = {
      "Show all sizes",       "Show < 5 \u00b5m",     "Show 5-10 \u00b5m",
      "Show 10-20 \u00b5m",   "Show 20-50 \u00b5m",   "Show 50-100 \u00b5m",
      "Show 100-150 \u00b5m", "Show 150-200 \u00b5m", "Show > 200 \u00b5m"};
  return captions;
}

WhichPolymerTypesToShowWindow::WhichPolymerTypesToShowWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Which polymer types to show");
  auto* layout = new QGridLayout(this);
  Label1 = new QLabel("Choose the material types to show on the map", this);
  layout->addWidget(Label1, 0, 0, 1, 2);
  MaterialTypesCheckListBox = new QListWidget(this);
  MaterialTypesCheckListBox->setMinimumSize(260, 240);
  // The style draws a check box's frame in a shade of the window colour; inside a
  // list that shade is the list's own background and an unchecked line would show
  // no box. A colour halfway to the text keeps the frames visible in any palette.
  QPalette p = MaterialTypesCheckListBox->palette();
  const QColor base = p.color(QPalette::Base), text = p.color(QPalette::Text);
  p.setColor(QPalette::Window,
             QColor((base.red() + text.red()) / 2, (base.green() + text.green()) / 2,
                    (base.blue() + text.blue()) / 2)
                 .lighter(140));
  MaterialTypesCheckListBox->setPalette(p);
  layout->addWidget(MaterialTypesCheckListBox, 1, 0);

  SizeGroupBox = new QGroupBox("Display particle sizes", this);
  auto* sizes = new QVBoxLayout(SizeGroupBox);
  const auto& captions = SizeBoxCaptions();
  for (int k = 0; k < 9; ++k) {
    sizeBoxes_[k] = new QCheckBox(QString::fromUtf8(captions[k]), SizeGroupBox);
    sizes->addWidget(sizeBoxes_[k]);
    // Only the analyst's clicks act: marks set by the program trigger nothing.
    connect(sizeBoxes_[k], &QCheckBox::clicked, this, [this, k] { SizeBoxClick(k); });
  }
  sizes->addStretch(1);
  SizeAllCheckBox = sizeBoxes_[0];
  Size0_5CheckBox = sizeBoxes_[1];
  Size5_10CheckBox = sizeBoxes_[2];
  Size10_20CheckBox = sizeBoxes_[3];
  Size20_50CheckBox = sizeBoxes_[4];
  Size50_100CheckBox = sizeBoxes_[5];
  Size100_150CheckBox = sizeBoxes_[6];
  Size150_200CheckBox = sizeBoxes_[7];
  Size200_9999CheckBox = sizeBoxes_[8];
  SizeAllCheckBox->setChecked(true);
  layout->addWidget(SizeGroupBox, 1, 1);

  auto* checks = new QHBoxLayout();
  BitBtn1 = new QPushButton("Check all", this);
  BitBtn2 = new QPushButton("Clear all", this);
  checks->addWidget(BitBtn1);
  checks->addWidget(BitBtn2);
  checks->addStretch(1);
  layout->addLayout(checks, 2, 0);
  auto* ends = new QHBoxLayout();
  ends->addStretch(1);
  OKBitBtn = new QPushButton("OK", this);
  CancelBitBtn = new QPushButton("Cancel", this);
  OKBitBtn->setDefault(true);
  ends->addWidget(OKBitBtn);
  ends->addWidget(CancelBitBtn);
  layout->addLayout(ends, 3, 0, 1, 2);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool WhichPolymerTypesToShowWindow::Choose() {
  FormShow();
  return exec() == QDialog::Accepted;
}

void WhichPolymerTypesToShowWindow::FormShow() {
  MaterialTypesCheckListBox->clear();
  for (const RefSpecGroupType& g : desktop_.ws.Library.RefSpecGroup) {
    auto* item = new QListWidgetItem(QString::fromStdString(g.Group), MaterialTypesCheckListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(g.ShowIt ? Qt::Checked : Qt::Unchecked);
  }
  // The size boxes show the filter in force, so that a cancelled change is not
  // taken for one that OK would still store.
  SetSizeBoxes(desktop_.ws.Particles.ShowSizeClass);
}

void WhichPolymerTypesToShowWindow::BitBtn1Click() {
  for (int k = 0; k < MaterialTypesCheckListBox->count(); ++k)
    MaterialTypesCheckListBox->item(k)->setCheckState(Qt::Checked);
}

void WhichPolymerTypesToShowWindow::BitBtn2Click() {
  for (int k = 0; k < MaterialTypesCheckListBox->count(); ++k)
    MaterialTypesCheckListBox->item(k)->setCheckState(Qt::Unchecked);
}

void WhichPolymerTypesToShowWindow::OKBitBtnClick() {
  Workspace& ws = desktop_.ws;
  const int n = std::min<int>(MaterialTypesCheckListBox->count(),
                              static_cast<int>(ws.Library.RefSpecGroup.size()));
  for (int k = 0; k < n; ++k)
    ws.Library.RefSpecGroup[static_cast<std::size_t>(k)].ShowIt =
        MaterialTypesCheckListBox->item(k)->checkState() == Qt::Checked;
  ws.Particles.ShowSizeClass = SizeBoxes();
  accept();
}

std::array<bool, 9> WhichPolymerTypesToShowWindow::SizeBoxes() const {
  std::array<bool, 9> boxes{};
  for (int k = 0; k < 9; ++k) boxes[k] = sizeBoxes_[k]->isChecked();
  return boxes;
}

void WhichPolymerTypesToShowWindow::SetSizeBoxes(const std::array<bool, 9>& boxes) {
  for (int k = 0; k < 9; ++k) sizeBoxes_[k]->setChecked(boxes[k]);
}

void WhichPolymerTypesToShowWindow::SizeBoxClick(int clicked) {
  SetSizeBoxes(SizeBoxesAfterClick(SizeBoxes(), clicked));
}

}  // namespace pelora::ui
