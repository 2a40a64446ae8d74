// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text grid of every window: cells addressed (column, row) with the fixed
// header row and column as ordinary cells, and a horizontal text alignment per
// column and per cell. A cell's own alignment wins over its column's default,
// which wins over left.
#include <QTableWidget>
#include <map>
#include <string>

namespace pelora::ui {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  TStringGrid(int colCount, int rowCount, int fixedCols, int fixedRows, QWidget* parent = nullptr);

  QString Cell(int col, int row) const;
  std::string CellText(int col, int row) const;  // UTF-8
  void SetCell(int col, int row, const QString& text);
  void SetCellText(int col, int row, const std::string& text);

  Alignment GetCellsAlignment(int col, int row) const;
  void SetCellsAlignment(int col, int row, Alignment a);
  Alignment GetColsDefaultAlignment(int col) const;
  void SetColsDefaultAlignment(int col, Alignment a);

  void SetEditable(bool editable);
  bool Editable() const { return editable_; }
  void SetColWidth(int col, int width);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  // Width and height that show every cell without scrolling.
  void FitToCells();

  // Horizontal position of a text of `textWidth` in a cell rectangle, with the
  // 2-pixel margins of the grid's own drawing.
  static int TextLeft(Alignment a, int left, int right, int textWidth);

 private:
  QTableWidgetItem* ItemAt(int col, int row);
  void UpdateFlags(int col, int row);
  std::map<std::string, Alignment> FCellsAlignment;        // key "col-row"
  std::map<std::string, Alignment> FColsDefaultAlignment;  // key "col"
  int fixedCols_ = 0, fixedRows_ = 0;
  bool editable_ = false;
};

}  // namespace pelora::ui
