#pragma once
// The flag column's cells: the flag is drawn the same on a selected row as on any other.
// A style draws an icon in its Selected look on a selected row, tinted with the selection
// colour, which makes a red flag hard to tell from a green one.
#include <QStyledItemDelegate>

namespace quarvel {

class CFlagDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The cell as the style draws it without its icon (background, selection, focus), then
  // the flag itself where the style puts an icon.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace quarvel
