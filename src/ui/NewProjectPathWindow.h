// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that repairs the paths of a project whose tile files or reference
// library have moved: one tile file in the new tile folder, and the library file.
#include <QDialog>
#include <string>
#include <vector>

#include "core/Host.h"

class QLabel;
class QPushButton;

namespace pelora::ui {

class Desktop;

class NewProjectPathWindow : public QDialog {
  Q_OBJECT
 public:
  explicit NewProjectPathWindow(Desktop& desktop, QWidget* parent = nullptr);

  // Shows the window modally with the load's lines about what is missing; the
  // answer holds what was chosen (an item not chosen stays as it is).
  PathRepairAnswer Ask(const PathRepairQuestion& question);
  void SetTileLines(const std::vector<std::string>& lines);
  void SetLibraryLines(const std::vector<std::string>& lines);
  void FormShow(const PathRepairQuestion& question);
  void BitBtn1Click();
  void BitBtn2Click();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* BitBtn1;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QPushButton* BitBtn2;
  QLabel* Label8;
  QLabel* Label9;
  QPushButton* OKBitBtn;

 private:
  Desktop& desktop_;
  PathRepairAnswer answer_;
};

}  // namespace pelora::ui
