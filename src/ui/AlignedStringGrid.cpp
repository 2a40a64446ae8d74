// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AlignedStringGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace pelora::ui {

namespace {

// Draws the cell's frame and selection through the style, then the text at the
// grid's alignment with its 2-pixel margins; the editor takes the same alignment.
class AlignedCellDelegate : public QStyledItemDelegate {
 public:
  explicit AlignedCellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const bool fixed = index.column() < grid_->FixedCols() || index.row() < grid_->FixedRows();
    if (fixed) opt.backgroundBrush = opt.palette.button();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const Alignment a = grid_->GetCellsAlignment(index.column(), index.row());
    const QRect r = option.rect;
    const int w = opt.fontMetrics.horizontalAdvance(text);
    const int x = TStringGrid::TextLeft(a, r.left(), r.right(), w);
    painter->save();
    painter->setClipRect(r);
    painter->setPen(opt.state & QStyle::State_Selected && !fixed
                        ? opt.palette.highlightedText().color()
                        : opt.palette.text().color());
    painter->drawText(QRect(x, r.top() + 2, r.right() - x, r.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      switch (grid_->GetCellsAlignment(index.column(), index.row())) {
        case Alignment::Center:
          edit->setAlignment(Qt::AlignCenter);
          break;
        case Alignment::Right:
          edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
          break;
        default:
          edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      }
    }
    return w;
  }

 private:
  TStringGrid* grid_;
};

std::string CellKey(int col, int row) {
  return std::to_string(col) + "-" + std::to_string(row);
}

}  // namespace

TStringGrid::TStringGrid(int colCount, int rowCount, int fixedCols, int fixedRows, QWidget* parent)
    : QTableWidget(rowCount, colCount, parent), fixedCols_(fixedCols), fixedRows_(fixedRows) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  setItemDelegate(new AlignedCellDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  SetEditable(false);
  setCurrentCell(-1, -1);
}

int TStringGrid::TextLeft(Alignment a, int left, int right, int textWidth) {
  switch (a) {
    case Alignment::Right:
      return right - textWidth - 2;
    case Alignment::Center:
      return (left + right - textWidth) / 2;
    default:
      return left + 2;
  }
}

QTableWidgetItem* TStringGrid::ItemAt(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem();
    setItem(row, col, it);
    UpdateFlags(col, row);
  }
  return it;
}

void TStringGrid::UpdateFlags(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) return;
  const bool fixed = col < fixedCols_ || row < fixedRows_;
  Qt::ItemFlags f = Qt::ItemIsEnabled;
  if (!fixed) f |= Qt::ItemIsSelectable;
  if (!fixed && editable_) f |= Qt::ItemIsEditable;
  it->setFlags(f);
}

QString TStringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

std::string TStringGrid::CellText(int col, int row) const {
  return Cell(col, row).toStdString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  ItemAt(col, row)->setText(text);
}

void TStringGrid::SetCellText(int col, int row, const std::string& text) {
  SetCell(col, row, QString::fromStdString(text));
}

Alignment TStringGrid::GetCellsAlignment(int col, int row) const {
  auto it = FCellsAlignment.find(CellKey(col, row));
  return it != FCellsAlignment.end() ? it->second : GetColsDefaultAlignment(col);
}

void TStringGrid::SetCellsAlignment(int col, int row, Alignment a) {
  FCellsAlignment[CellKey(col, row)] = a;
  viewport()->update();
}

Alignment TStringGrid::GetColsDefaultAlignment(int col) const {
  auto it = FColsDefaultAlignment.find(std::to_string(col));
  return it != FColsDefaultAlignment.end() ? it->second : Alignment::Left;
}

void TStringGrid::SetColsDefaultAlignment(int col, Alignment a) {
  FColsDefaultAlignment[std::to_string(col)] = a;
  viewport()->update();
}

void TStringGrid::SetEditable(bool editable) {
  editable_ = editable;
  setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                           : QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < columnCount(); ++c)
    for (int r = 0; r < rowCount(); ++r) ItemAt(c, r);
  for (int c = 0; c < columnCount(); ++c)
    for (int r = 0; r < rowCount(); ++r) UpdateFlags(c, r);
}

void TStringGrid::SetColWidth(int col, int width) {
  setColumnWidth(col, width);
}

void TStringGrid::FitToCells() {
  // A column is at least as wide as its widest text, so no caption is cut off.
  const QFontMetrics fm(font());
  for (int c = 0; c < columnCount(); ++c) {
    int widest = 0;
    for (int r = 0; r < rowCount(); ++r)
      widest = std::max(widest, fm.horizontalAdvance(Cell(c, r)));
    if (widest + 10 > columnWidth(c)) setColumnWidth(c, widest + 10);
  }
  int w = 2 * frameWidth(), h = 2 * frameWidth();
  for (int c = 0; c < columnCount(); ++c) w += columnWidth(c);
  for (int r = 0; r < rowCount(); ++r) h += rowHeight(r);
  setFixedSize(w, h);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace pelora::ui
