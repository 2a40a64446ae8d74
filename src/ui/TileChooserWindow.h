// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Choose tiles" window: one cell per tile position, clicked through
// hidden (white), shown (purple) and the third mark (green), a rectangle chosen
// with four spin edits, and "OK" reducing the choice to the box the overviews show.
// Each cell has a border and the number of its tile (counted from 1, as the state
// line counts them); a legend below the chart names the three colours.
#include <QDialog>

class QCustomPlot;
class QCPColorMap;
class QSpinBox;
class QPushButton;
class QLabel;

namespace pelora::ui {

class Desktop;

class TileChooserWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TileChooserWindow(Desktop& desktop, QWidget* parent = nullptr);

  void Plot();
  void FormShow();
  // A click on the point with index k (m-major order).
  void UseTilesSeriesClick(int pointIndex);
  void SelectRangeBitBtnClick();
  void ClearBitBtnClick();
  void SelectAllBitBtnClick();
  void OKBitBtnClick();
  // The point under a chart position, -1 outside every cell.
  int PointAt(double x, double y) const;

  QCustomPlot* Chart;
  QCPColorMap* UseTilesSeries;
  QSpinBox* XlowSpinEdit;
  QSpinBox* XhighSpinEdit;
  QSpinBox* YlowSpinEdit;
  QSpinBox* YhighSpinEdit;
  QPushButton* SelectRangeBitBtn;
  QPushButton* ClearBitBtn;
  QPushButton* SelectAllBitBtn;
  QPushButton* OKBitBtn;
  QLabel* Legend;
  // The colour of each cell value (0 hidden, 1 shown, 2 marked).
  static QColor CellColour(int value);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
