// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heat map filter window: cut-offs on r² and slope per order and range, six
// preset levels, and the filter of the probability map of the highlighted reference.
#include <QWidget>

#include "ui/AlignedStringGrid.h"

class QListWidget;
class QPushButton;
class QLabel;

namespace pelora::ui {

class Desktop;

class FilterHeatmapWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FilterHeatmapWindow(Desktop& desktop, QWidget* parent = nullptr);

  void FormCreate();
  void FiltersListBoxClick();
  void FilterProbBitBtnClick();
  // The grid's two rows of cut-off cells.
  std::array<std::array<std::string, 6>, 2> CutCells() const;

  TStringGrid* StringGridCorThreshold;
  QListWidget* FiltersListBox;
  QPushButton* FilterProbBitBtn;
  QPushButton* ShowHeatmapBitBtn;
  QPushButton* CloseBitBtn;
  QLabel* Label1;
  QLabel* Label2;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
