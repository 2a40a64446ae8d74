// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ConvertRefSpecWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Host.h"
#include "core/Paths.h"
#include "library/RefSpecCopy.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"
#include "ui/RefSpecDataWindow.h"

namespace pelora::ui {

ConvertRefSpecWindow::ConvertRefSpecWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Convert ref. spectra transmission - absorption");
  auto* layout = new QVBoxLayout(this);
  const QStringList items = {
      "Absorbance", "Transmittance (i.e. if you transmittance data are 0\u2264T\u22641)",
      "%Transmittance (i.e. if you transmittance data are 0\u2264T\u2264100)"};
  LoadedRefSpecFormatRadioGroup =
      new RadioGroup("The format of the loaded reference spectra", items, this);
  ConvertToRefSpecFormatRadioGroup =
      new RadioGroup("The format the reference spectra shall be converted into", items, this);
  layout->addWidget(LoadedRefSpecFormatRadioGroup);
  layout->addWidget(ConvertToRefSpecFormatRadioGroup);
  auto* buttons = new QHBoxLayout();
  CancelBitBtn = new QPushButton("Cancel", this);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(CancelBitBtn);
  buttons->addWidget(OKBitBtn);
  layout->addLayout(buttons);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(OKBitBtn, &QPushButton::clicked, this, [this] {
    std::optional<std::string> written;
    if (desktop_.Commands().RunCommand([&] { written = OKBitBtnClick(); }) && written) accept();
  });
}

void ConvertRefSpecWindow::FormShow() {
  const RefSpecCopyModes modes = InitialRefSpecCopyModes(desktop_.ws.Library);
  LoadedRefSpecFormatRadioGroup->SetItemIndex(std::max(ItemOfMode(modes.FromMode), 0));
  ConvertToRefSpecFormatRadioGroup->SetItemIndex(std::max(ItemOfMode(modes.ToMode), 0));
  // The target starts on the loaded format, so that OK alone changes nothing by mistake.
  ConvertToRefSpecFormatRadioGroup->SetItemIndex(LoadedRefSpecFormatRadioGroup->ItemIndex());
}

void ConvertRefSpecWindow::Run(const std::string& sourceFile) {
  SourceFile = sourceFile;
  FormShow();
  exec();
}

std::optional<std::string> ConvertRefSpecWindow::OKBitBtnClick() {
  if (SourceFile.empty()) {
    desktop_.host.Message("No reference spectra file was chosen to convert");
    return std::nullopt;
  }
  const std::string from = ModeOfItem(LoadedRefSpecFormatRadioGroup->ItemIndex());
  // Before the folder is asked: a "no" leaves the window open to choose the file's own format.
  if (!ConfirmRefSpecFromMode(desktop_.host, SourceFile, from)) return std::nullopt;
  auto folder = desktop_.host.ChooseNewDirectory(FolderOf(SourceFile));
  if (!folder) return std::nullopt;
  RefSpecCopyRequest request;
  request.SourceFile = SourceFile;
  request.TargetFolder = *folder;
  request.FromMode = from;
  request.ToMode = ModeOfItem(ConvertToRefSpecFormatRadioGroup->ItemIndex());
  return SaveConvertedRefSpectra(desktop_.host, request);
}

}  // namespace pelora::ui
