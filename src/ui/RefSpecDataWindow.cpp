// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RefSpecDataWindow.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/RadioGroup.h"

namespace pelora::ui {

std::string ModeOfItem(int item) {
  return item == 1 ? "T" : item == 2 ? "%T" : "A";
}

int ItemOfMode(const std::string& mode) {
  if (mode == "A") return 0;
  if (mode == "T") return 1;
  if (mode == "%T") return 2;
  return -1;
}

RefSpecDataWindow::RefSpecDataWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Reference spectra data format");
  auto* layout = new QVBoxLayout(this);
  const QStringList items = {
      "Absorbance", "Transmittance (i.e. if you transmittance data are 0\u2264T\u22641)",
      "%Transmittance (i.e. if you transmittance data are 0\u2264T\u2264100)"};
  SpectRawModeRadioGroup = new RadioGroup("Spectroscopy mode of raw data", items, this);
  SpectConvModeRadioGroup = new RadioGroup("Spectroscopy mode of converted data", items, this);
  SpectRawModeRadioGroup->SetItemIndex(2);
  SpectConvModeRadioGroup->SetItemIndex(0);
  layout->addWidget(SpectRawModeRadioGroup);
  layout->addWidget(SpectConvModeRadioGroup);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  layout->addWidget(OKBitBtn, 0, Qt::AlignRight);
  connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void RefSpecDataWindow::FormShow(const std::string& rawMode) {
  const int item = ItemOfMode(rawMode);
  if (item >= 0) SpectRawModeRadioGroup->SetItemIndex(item);
  SpectConvModeRadioGroup->SetItemIndex(0);
}

ReferenceModesChoice RefSpecDataWindow::OKBitBtnClick() const {
  ReferenceModesChoice c;
  c.RawMode = ModeOfItem(SpectRawModeRadioGroup->ItemIndex());
  c.ConvMode = ModeOfItem(SpectConvModeRadioGroup->ItemIndex());
  return c;
}

std::optional<ReferenceModesChoice> RefSpecDataWindow::Choose(const ReferenceModesChoice& initial) {
  FormShow(initial.RawMode);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return OKBitBtnClick();
}

}  // namespace pelora::ui
