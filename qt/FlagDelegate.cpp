#include "qt/FlagDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace quarvel {

void CFlagDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QWidget* widget = cell.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  const QVariant decoration = index.data(Qt::DecorationRole);
  const QPixmap flag = decoration.canConvert<QPixmap>() ? decoration.value<QPixmap>() : QPixmap();
  if (flag.isNull()) {
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    return;
  }
  const QRect place = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &cell, widget);
  QStyleOptionViewItem bare = cell;
  bare.icon = QIcon();
  bare.features &= ~QStyleOptionViewItem::HasDecoration;
  style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
  const QSize size = flag.deviceIndependentSize().toSize().scaled(place.size(), Qt::KeepAspectRatio);
  const QRect target = QStyle::alignedRect(cell.direction, cell.decorationAlignment, size, place);
  painter->save();
  painter->setClipRect(cell.rect);
  painter->drawPixmap(target, flag);
  painter->restore();
}

}  // namespace quarvel
