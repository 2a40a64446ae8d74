// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CreateNewDirWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace pelora::ui {

CreateNewDirWindow::CreateNewDirWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Create new directory");
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel("New directory under:", this);
  layout->addWidget(Label1);
  NewSubDirEdit = new QLineEdit("Converted", this);
  layout->addWidget(NewSubDirEdit);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath("");
  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setModel(model_);
  // Only the names: size, kind and date say nothing about a folder to write into.
  for (int c = 1; c < model_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
  DirectoryListBox1->header()->hide();
  // Long folder names scroll instead of being cut off.
  DirectoryListBox1->header()->setStretchLastSection(false);
  DirectoryListBox1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  DirectoryListBox1->setMinimumSize(360, 300);
  layout->addWidget(DirectoryListBox1, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  CancelBitBtn = new QPushButton("Cancel", this);
  buttons->addWidget(OKBitBtn);
  buttons->addWidget(CancelBitBtn);
  layout->addLayout(buttons);
  connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Only the user's choice moves the folder: the list also changes its current item
  // by itself while it reads folders.
  auto choose = [this](const QModelIndex& index) {
    if (index.isValid()) folder_ = model_->filePath(index).toStdString();
  };
  connect(DirectoryListBox1, &QTreeView::clicked, this, choose);
  connect(DirectoryListBox1, &QTreeView::activated, this, choose);
  SelectFolder(QDir::currentPath().toStdString());
}

void CreateNewDirWindow::SelectFolder(const std::string& folder) {
  QFileInfo info(QString::fromStdString(folder));
  if (!info.isDir()) return;
  // The model reads folders in the background and may not list a new one yet: the
  // folder is kept here, and the list follows it when it can.
  folder_ = info.absoluteFilePath().toStdString();
  const QModelIndex index = model_->index(info.absoluteFilePath());
  if (!index.isValid()) return;
  DirectoryListBox1->setCurrentIndex(index);
  DirectoryListBox1->expand(index);
  DirectoryListBox1->scrollTo(index);
}

std::string CreateNewDirWindow::SelectedFolder() const {
  return folder_;
}

std::string CreateNewDirWindow::OKBitBtnClick() const {
  std::string folder = SelectedFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + NewSubDirEdit->text().toStdString();
}

std::optional<std::string> CreateNewDirWindow::Choose(const std::string& start) {
  if (!start.empty()) SelectFolder(start);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return OKBitBtnClick();
}

}  // namespace pelora::ui
