// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WhichParticleToAddPixelWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::ui {

WhichParticleToAddPixelWindow::WhichParticleToAddPixelWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Choose particle to add pixel to");
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(
      "This pixel is adjacent to more than one particle. Choose to which you want to add it", this);
  Label1->setWordWrap(true);
  layout->addWidget(Label1);
  PosPartListBox = new QListWidget(this);
  PosPartListBox->setMinimumSize(420, 140);
  layout->addWidget(PosPartListBox);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setDefault(true);
  layout->addWidget(BitBtn1, 0, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PosPartListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

std::optional<int> WhichParticleToAddPixelWindow::Choose(const std::vector<std::string>& lines) {
  PosPartListBox->clear();
  for (const std::string& line : lines) PosPartListBox->addItem(QString::fromStdString(line));
  if (lines.empty()) return std::nullopt;
  PosPartListBox->setCurrentRow(0);
  if (exec() != QDialog::Accepted) return std::nullopt;
  const int row = PosPartListBox->currentRow();
  if (row < 0) return std::nullopt;
  return row;
}

}  // namespace pelora::ui
