// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help → About: the program, its version and licence, and the libraries it is built on
// with the versions it was built against.
#include <QDialog>
#include <QString>

class QLabel;

namespace pelora::ui {

// The text About shows, also what a test reads.
QString AboutText();

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent);
  QLabel* Text = nullptr;
};

}  // namespace pelora::ui
