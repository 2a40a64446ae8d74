// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's list of reference spectra with its check buttons ("Check all",
// "Un-check all", "Last analysis"). The window fills the list and answers the signals;
// tests read and click the list through List().
#include <QWidget>

class QListWidget;

namespace pelora::ui {

class ReferenceListPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ReferenceListPanel(QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }

 signals:
  void CheckAllClicked();
  void UncheckAllClicked();
  void RestoreChecksClicked();
  // A reference was highlighted: the current row moved, or the highlighted one was
  // clicked again.
  void ReferenceChosen();

 private:
  QListWidget* list_;
};

}  // namespace pelora::ui
