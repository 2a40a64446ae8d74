// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MachineDataWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "import/MachineDataPrompt.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"

namespace pelora::ui {

namespace {

QStringList Items(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& s : items) list << QString::fromStdString(s);
  return list;
}

}  // namespace

MachineDataWindow::MachineDataWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Machine data format");
  auto* layout = new QGridLayout(this);
  FPAsizeRadioGroup = new RadioGroup("FPA size", Items(FPAsizeItems()), this);
  FPAsizeRadioGroup->SetItemIndex(3);
  layout->addWidget(FPAsizeRadioGroup, 0, 0, 2, 1);
  PixelSizeLabel = new QLabel("Pixel size (FPA or linear array)", this);
  PixelSizeEdit = new QLineEdit(this);
  PixelSizeEdit->setMaximumWidth(120);
  layout->addWidget(PixelSizeLabel, 0, 1);
  layout->addWidget(PixelSizeEdit, 1, 1, Qt::AlignTop);
  SpectRawModeRadioGroup = new RadioGroup("Spectroscopy mode of raw data", {}, this);
  SpectConvModeRadioGroup = new RadioGroup("Spectroscopy mode of converted data", {}, this);
  // Room for the longest mode text, so that the groups keep their size whatever they list.
  for (RadioGroup* g : {SpectRawModeRadioGroup, SpectConvModeRadioGroup})
    g->setMinimumSize(330, 90);
  layout->addWidget(SpectRawModeRadioGroup, 2, 0, 1, 2);
  layout->addWidget(SpectConvModeRadioGroup, 3, 0, 1, 2);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  layout->addWidget(OKBitBtn, 4, 1, Qt::AlignRight);
  connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void MachineDataWindow::FormShow(const MachineDataChoice& initial) {
  shown_ = initial;
  // Both lists offer the texts of the raw mode's family (absorbance or reflectance).
  const QStringList modes = Items(ModeListItems(initial.RawMode));
  SpectRawModeRadioGroup->SetItems(modes);
  SpectConvModeRadioGroup->SetItems(modes);
  if (!modes.isEmpty()) {
    const int raw = ModeListItemOf(initial.RawMode);
    const int conv = ModeListItemOf(initial.ConvMode);
    SpectRawModeRadioGroup->SetItemIndex(raw < 0 ? 0 : raw);
    SpectConvModeRadioGroup->SetItemIndex(conv < 0 ? 0 : conv);
  }
  SpectRawModeRadioGroup->setEnabled(initial.RawModeEnabled);
  const int size = FPAsizeItemOf(initial.FPAsize);
  if (size >= 0) FPAsizeRadioGroup->SetItemIndex(size);
  PixelSizeEdit->setText(QString::fromStdString(
      FormatFixed(initial.FPAresolution, 3, desktop_.ws.User.Format.DecimalSeparator)));
}

MachineDataChoice MachineDataWindow::OKBitBtnClick() const {
  MachineDataChoice c = shown_;
  double pixelSize = 0;
  try {
    pixelSize = ParseFloatStrict(PixelSizeEdit->text().toStdString(),
                                 desktop_.ws.User.Format.DecimalSeparator, "pixel size");
  } catch (const Error& e) {
    desktop_.host.Message(e.what());
    return shown_;
  }
  c.FPAresolution = static_cast<float>(pixelSize);
  c.FPAsize = FPAsizeOfItem(FPAsizeRadioGroup->ItemIndex());
  // A list without a choice leaves its mode as it was.
  if (SpectRawModeRadioGroup->ItemIndex() >= 0)
    c.RawMode = ModeOfListItem(SpectRawModeRadioGroup->ItemIndex());
  if (SpectConvModeRadioGroup->ItemIndex() >= 0)
    c.ConvMode = ModeOfListItem(SpectConvModeRadioGroup->ItemIndex());
  return c;
}

std::optional<MachineDataChoice> MachineDataWindow::Choose(const MachineDataChoice& initial) {
  FormShow(initial);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return OKBitBtnClick();
}

}  // namespace pelora::ui
