// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference parameters window: one grid column per loaded reference with its
// name, its three probability thresholds, its category and its density, edited in
// place and applied to the library in memory with "OK".
#include <QDialog>

#include "library/RefSpecEditing.h"

class QPushButton;

namespace pelora::ui {

class Desktop;
class TStringGrid;

class ShowRefSpecWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ShowRefSpecWindow(Desktop& desktop, QWidget* parent = nullptr);

  void FormShow();
  void BitBtn1Click();
  // Applies the grid; the window closes only when every cell could be read.
  bool OKBitBtnClick();
  // Applies the grid, then writes the library as a new reference spectra file.
  void SaveBitBtnClick();

  // The grid's cells as the core reads them.
  RefSpecParameterGrid GridCells() const;

  TStringGrid* RefSpecStringGrid;
  QPushButton* BitBtn1;
  QPushButton* SaveBitBtn;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetGridCells(const RefSpecParameterGrid& grid);
  Desktop& desktop_;
};

}  // namespace pelora::ui
