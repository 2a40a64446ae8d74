// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ConvertFPAdataWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Paths.h"
#include "import/ModeConversion.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"

namespace pelora::ui {

ConvertFPAdataWindow::ConvertFPAdataWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Convert FPA data transmission - absorption");
  QStringList items;
  for (const std::string& s : ConvertFPAdataItems()) items << QString::fromStdString(s);
  auto* layout = new QVBoxLayout(this);
  LoadedFPAdataFormatRadioGroup =
      new RadioGroup("The format of the loaded FPA spectra", items, this);
  ConvertToFPAdataFormatRadioGroup =
      new RadioGroup("The format the FPA spectra shall be converted into", items, this);
  layout->addWidget(LoadedFPAdataFormatRadioGroup);
  layout->addWidget(ConvertToFPAdataFormatRadioGroup);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  BitBtn2 = new QPushButton("Cancel", this);
  buttons->addWidget(OKBitBtn);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void ConvertFPAdataWindow::FormShow(const std::string& firstTile) {
  ConvertFPAdataSelection s = ReadModeConversionSelection(desktop_.ws.Mosaic, firstTile);
  if (s.Loaded >= 0) LoadedFPAdataFormatRadioGroup->SetItemIndex(s.Loaded);
  // The target starts equal to the source: a conversion happens only when the user picks one.
  ConvertToFPAdataFormatRadioGroup->SetItemIndex(LoadedFPAdataFormatRadioGroup->ItemIndex());
}

std::vector<std::string> ConvertFPAdataWindow::OKBitBtnClick() {
  Workspace& ws = desktop_.ws;
  Host& host = desktop_.host;
  std::optional<std::string> dir = host.ChooseNewDirectory(FolderOf(tiles_.front()));
  if (!dir) return {};
  return ConvertFPAdataOK(
      ws, host, tiles_, ConvertFPAdataModeOfItem(LoadedFPAdataFormatRadioGroup->ItemIndex()),
      ConvertFPAdataModeOfItem(ConvertToFPAdataFormatRadioGroup->ItemIndex()), *dir);
}

std::vector<std::string> ConvertFPAdataWindow::Run(const std::vector<std::string>& tiles) {
  if (tiles.empty()) return {};
  tiles_ = tiles;
  // Opening the window reads the tiles' machine data into the workspace: a cancel puts
  // back what the loaded mosaic held.
  const Workspace before = desktop_.ws;
  FormShow(tiles.front());
  std::vector<std::string> written;
  if (exec() == QDialog::Accepted) written = OKBitBtnClick();
  if (written.empty()) desktop_.ws = before;
  return written;
}

}  // namespace pelora::ui
