#include "qt/HyperLink.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace quarvel {

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  UpdateLook();
}

void CHyperLink::SetTarget(const QString& target) {
  target_ = target;
  setToolTip(target);
}

void CHyperLink::Activate() {
  if (target_.isEmpty()) return;
  visited_ = true;
  UpdateLook();
  emit activated(target_);
  QDesktopServices::openUrl(QUrl(target_));
}

void CHyperLink::UpdateLook() {
  updatingLook_ = true;
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   colours.color(visited_ ? QPalette::LinkVisited : QPalette::Link));
  setPalette(colours);
  updatingLook_ = false;
}

void CHyperLink::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // A new font or palette from outside (style sheet, application) gets the link look back.
  if (!updatingLook_ && (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
    UpdateLook();
}

void CHyperLink::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  pressed_ = true;
  event->accept();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  event->accept();
  if (rect().contains(event->position().toPoint())) Activate();
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      event->accept();
      Activate();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void CHyperLink::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace quarvel
