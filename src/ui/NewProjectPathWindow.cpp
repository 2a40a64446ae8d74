// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/NewProjectPathWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/Paths.h"
#include "ui/Desktop.h"

namespace pelora::ui {

NewProjectPathWindow::NewProjectPathWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("Find new paths - you probably moved your files");
  auto* layout = new QVBoxLayout(this);
  auto label = [&] {
    auto* l = new QLabel(this);
    l->setWordWrap(true);
    l->setMinimumWidth(640);
    layout->addWidget(l);
    return l;
  };
  Label1 = label();
  Label2 = label();
  Label3 = label();
  BitBtn1 = new QPushButton("Select a new location for the .spe files", this);
  layout->addWidget(BitBtn1);
  Label4 = label();
  Label5 = label();
  Label6 = label();
  Label7 = label();
  BitBtn2 = new QPushButton("Select a new location for the reference spectra file", this);
  layout->addWidget(BitBtn2);
  Label8 = label();
  Label9 = label();
  OKBitBtn = new QPushButton("OK", this);
  layout->addWidget(OKBitBtn, 0, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { BitBtn2Click(); }); });
  connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void NewProjectPathWindow::SetTileLines(const std::vector<std::string>& lines) {
  QLabel* labels[] = {Label1, Label2, Label3};
  for (std::size_t k = 0; k < 3 && k < lines.size(); ++k)
    labels[k]->setText(QString::fromStdString(lines[k]));
}

void NewProjectPathWindow::SetLibraryLines(const std::vector<std::string>& lines) {
  QLabel* labels[] = {Label6, Label7};
  for (std::size_t k = 0; k < 2 && k < lines.size(); ++k)
    labels[k]->setText(QString::fromStdString(lines[k]));
}

PathRepairAnswer NewProjectPathWindow::Ask(const PathRepairQuestion& question) {
  // Lines of an item that is not missing keep what they showed before.
  if (question.TilesMissing) SetTileLines(question.TileLines);
  if (question.LibraryMissing) SetLibraryLines(question.LibraryLines);
  FormShow(question);
  exec();
  return answer_;
}

void NewProjectPathWindow::FormShow(const PathRepairQuestion& question) {
  answer_ = PathRepairAnswer{};
  Label4->setText(QString::fromStdString("Old path: " + question.OldTileFolder));
  Label5->setText("New path: ");
  Label8->setText(QString::fromStdString("Old file name: " + question.OldLibraryFile));
  Label9->setText("New file name: ");
}

void NewProjectPathWindow::BitBtn1Click() {
  FileDialog d;
  d.Title = "Find a tile of the moved mosaic";
  d.Filter = "FPA tile files (*.spe)|*.SPE|Any file (*.*)|*.*";
  std::vector<std::string> f = desktop_.host.OpenFiles(d);
  std::error_code ec;
  if (f.empty() || !std::filesystem::exists(f.front(), ec)) return;
  answer_.TileFolder = FolderOf(f.front());
  Label5->setText(QString::fromStdString("New path: " + *answer_.TileFolder));
}

void NewProjectPathWindow::BitBtn2Click() {
  FileDialog d;
  d.Title = "Find the moved reference spectra file";
  d.Filter = "Reference spectra file (*.txt)|*.TXT|Any file (*.*)|*.*";
  std::vector<std::string> f = desktop_.host.OpenFiles(d);
  std::error_code ec;
  if (f.empty() || !std::filesystem::exists(f.front(), ec)) return;
  answer_.LibraryFile = f.front();
  Label9->setText(QString::fromStdString("New file name: " + *answer_.LibraryFile));
}

}  // namespace pelora::ui
