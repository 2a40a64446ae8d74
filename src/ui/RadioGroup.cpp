// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RadioGroup.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelora::ui {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);
  for (int k = 0; k < items.size(); ++k) {
    auto* b = new QRadioButton(items[k], this);
    buttons_->addButton(b, k);
    layout->addWidget(b);
  }
  if (!items.isEmpty()) buttons_->button(0)->setChecked(true);
  connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

void RadioGroup::SetItems(const QStringList& items) {
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  for (int k = 0; k < items.size(); ++k) {
    auto* b = new QRadioButton(items[k], this);
    buttons_->addButton(b, k);
    layout()->addWidget(b);
    if (isVisible()) b->show();  // a layout shows a new child only after pending events
  }
}

int RadioGroup::ItemIndex() const {
  return buttons_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  QSignalBlocker block(buttons_);
  if (QAbstractButton* b = buttons_->button(index)) b->setChecked(true);
}

}  // namespace pelora::ui
