// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's progress line: the bar and the stage of the running process. The
// host drives both while a command runs; the window only clears the stage.
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace pelora::ui {

class QtHost;

class ProgressPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressPanel(QWidget* parent = nullptr);

  // The host shows its stages and progress here, and the time used in `timeUsed`.
  void ConnectTo(QtHost& host, QLabel* timeUsed);
  QString State() const;
  void ClearState();

 private:
  QProgressBar* bar_;
  QLabel* state_;
};

}  // namespace pelora::ui
