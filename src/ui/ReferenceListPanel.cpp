// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReferenceListPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelora::ui {

namespace {
// The row of a list that was current when a mouse press began, before the press moves it.
class RowAtPress : public QObject {
 public:
  explicit RowAtPress(QListWidget* list) : QObject(list), list_(list) {
    list->viewport()->installEventFilter(this);
  }
  int Row() const { return row_; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) row_ = list_->currentRow();
    return QObject::eventFilter(watched, event);
  }

 private:
  QListWidget* list_;
  int row_ = -1;
};

QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setMinimumHeight(26);
  return b;
}
}  // namespace

ReferenceListPanel::ReferenceListPanel(QWidget* parent) : QWidget(parent) {
  auto* refs = new QVBoxLayout(this);
  refs->setContentsMargins(0, 0, 0, 0);
  // No gap between the buttons and the list, as when they sat in the window's grid.
  refs->setSpacing(0);
  auto* listButtons = new QHBoxLayout();
  auto* checkAll = Button("Check all", this);
  auto* uncheck = Button("Un-check all", this);
  auto* restoreChecks = new QToolButton(this);
  restoreChecks->setText("Last analysis");
  restoreChecks->setToolTip("Check the reference spectra of the last analysis again");
  listButtons->addWidget(checkAll);
  listButtons->addWidget(uncheck);
  listButtons->addWidget(restoreChecks);
  listButtons->addStretch(1);
  refs->addLayout(listButtons);
  list_ = new QListWidget(this);
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setGridSize(QSize(170, 20));
  list_->setMinimumWidth(350);
  refs->addWidget(list_, 1);
  connect(checkAll, &QPushButton::clicked, this, &ReferenceListPanel::CheckAllClicked);
  connect(uncheck, &QPushButton::clicked, this, &ReferenceListPanel::UncheckAllClicked);
  connect(restoreChecks, &QToolButton::clicked, this, &ReferenceListPanel::RestoreChecksClicked);
  connect(list_, &QListWidget::currentRowChanged, this, &ReferenceListPanel::ReferenceChosen);
  // A click on the reference already highlighted moves no row, yet shows it as any
  // click does; a click that moved the row was shown by the change.
  auto* rowAtPress = new RowAtPress(list_);
  connect(list_, &QListWidget::itemClicked, this, [this, rowAtPress](QListWidgetItem* item) {
    if (list_->row(item) == rowAtPress->Row()) emit ReferenceChosen();
  });
}

}  // namespace pelora::ui
