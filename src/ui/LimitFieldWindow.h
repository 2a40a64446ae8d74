// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field limit dialog: the four corners of the analysed field in µm, typed in
// or filled by double clicks on the MP map while the dialog is shown.
#include <QWidget>
#include <cstdint>

#include "particles/FieldLimit.h"
#include "ui/AlignedStringGrid.h"

class QLabel;
class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;

class LimitFieldWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LimitFieldWindow(Desktop& desktop, QWidget* parent = nullptr);

  // A double click on map pixel (x, y) while the dialog is shown.
  void MapDoubleClick(int x, int y);
  // Applies the table and the choice of field; closes the dialog when it worked.
  void OKBitBtnClick();
  // The corner cells: lower left, lower right, upper left, upper right; x, y.
  FieldCornerTable Table() const;
  void SetTable(const FieldCornerTable& table);
  // 0 while the dialog is closed; else the corner set the next double click fills.
  int CornerStep() const { return cornerStep_; }
  // The MP map opening: double clicks fill corners from the first again, if the dialog is up.
  void MapOpened() { cornerStep_ = isVisible() ? 1 : 0; }

  QLabel* Label2;
  TStringGrid* LimitFieldStringGrid;
  RadioGroup* LimitedFieldRadioGroup;
  QPushButton* OKBitBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Desktop& desktop_;
  std::uint8_t cornerStep_ = 0;
};

}  // namespace pelora::ui
