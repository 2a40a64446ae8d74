// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SaveOrSaveAsWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::ui {

SaveOrSaveAsWindow::SaveOrSaveAsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Save or Save As");
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(
      "New scores are being calculated with the new Pearsons correlation weight calculations. "
      "Choose if these "
      "correlations are saved in the existing project or if a new project is created for the new "
      "calculations, "
      "keeping the original project.",
      this);
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(560);
  layout->addWidget(Label1);
  SaveBitBtn = new QPushButton(
      "SAVE - Update existing project with the new Pearsons correlation weight calclulations",
      this);
  SaveAsBitBtn = new QPushButton(
      "SAVE-AS - Create a new project with the new Pearsons correlation weight calclulations",
      this);
  CancelBitBtn = new QPushButton("CANCEL - abort the new correlation and saving of project", this);
  for (QPushButton* b : {SaveBitBtn, SaveAsBitBtn, CancelBitBtn}) layout->addWidget(b);
  connect(SaveBitBtn, &QPushButton::clicked, this, [this] {
    Mode = kSaveUpdate;
    accept();
  });
  connect(SaveAsBitBtn, &QPushButton::clicked, this, [this] {
    Mode = kSaveAsNew;
    accept();
  });
  // Cancel closes the window, which leaves the cancelled mode: what the caller expects.
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::uint8_t SaveOrSaveAsWindow::Ask() {
  Mode = kSaveCancelled;
  exec();
  return Mode;
}

std::optional<SaveChoice> SaveOrSaveAsWindow::Choose() {
  switch (Ask()) {
    case kSaveUpdate:
      return SaveChoice::Update;
    case kSaveAsNew:
      return SaveChoice::SaveAsNew;
    default:
      return std::nullopt;
  }
}

}  // namespace pelora::ui
