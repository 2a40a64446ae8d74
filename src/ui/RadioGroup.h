// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A captioned group of radio buttons whose choice is one index, as the windows use them.
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace pelora::ui {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
  int ItemIndex() const;
  // Chooses an item without running the click handler.
  void SetItemIndex(int index);
  QAbstractButton* Item(int index) const { return buttons_->button(index); }
  int Count() const { return static_cast<int>(buttons_->buttons().size()); }
  // Replaces the items; none is chosen afterwards (an empty list shows an empty group).
  void SetItems(const QStringList& items);

 signals:
  // The user (or a test) chose an item.
  void Clicked(int index);

 private:
  QButtonGroup* buttons_;
};

}  // namespace pelora::ui
