#include "qt/BrowseEdit.h"

#include <QKeyEvent>

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

namespace quarvel {

namespace {

void PutPixel(QImage& image, int x, int y, const QColor& color) {
  if (image.valid(x, y)) image.setPixelColor(x, y, color);
}

void DrawDots(QImage& image, int shift, const QColor& color) {
  const BrowseButtonDots dots = BrowseDots(image.width(), image.height(), shift);
  const int d = dots.diameter;
  const int y = dots.top;
  for (const int x : dots.left) {
    if (dots.SinglePixels()) {
      PutPixel(image, x, y, color);
      continue;
    }
    // A filled circle in the d x d square: the pixels whose centres lie within it.
    for (int py = 0; py < d; ++py) {
      for (int px = 0; px < d; ++px) {
        const int dx = 2 * px + 1 - d;
        const int dy = 2 * py + 1 - d;
        if (dx * dx + dy * dy <= d * d) PutPixel(image, x + px, y + py, color);
      }
    }
  }
}

}  // namespace

QImage RenderBrowseButton(QSize size, CBrowseEdit::ButtonState state, const QPalette& palette) {
  if (!IsBrowseButtonDrawn(size.width(), size.height())) return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(palette.color(QPalette::Button));
  const QRect all(QPoint(0, 0), size);
  if (state == CBrowseEdit::ButtonState::Pushed) {
    {
      QPainter painter(&image);
      painter.fillRect(all, palette.color(QPalette::Dark));
      painter.fillRect(all.adjusted(1, 1, -1, -1), palette.color(QPalette::Base));
    }
    DrawDots(image, 1, palette.color(QPalette::ButtonText));
    return image;
  }
  {
    QPainter painter(&image);
    qDrawWinButton(&painter, all, palette, false, nullptr);
  }
  if (state == CBrowseEdit::ButtonState::Disabled) {
    DrawDots(image, 1, palette.color(QPalette::Light));
    DrawDots(image, 0, palette.color(QPalette::Dark));
  } else {
    DrawDots(image, 0, palette.color(QPalette::ButtonText));
  }
  return image;
}

CBrowseEdit::CBrowseEdit(QWidget* parent) : QLineEdit(parent) {
  setMouseTracking(true);  // for the arrow cursor over the button
  UpdateButtonRect();
}

CBrowseEdit::ButtonState CBrowseEdit::State() const {
  return isEnabled() ? state_ : ButtonState::Disabled;
}

void CBrowseEdit::SetChosenFolder(const QString& folder) {
  if (!folder.isEmpty()) setText(folder);
}

void CBrowseEdit::UpdateButtonRect() {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect client = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const int width = BrowseButtonWidth(client.height());
  const QRect button(client.right() + 1 - width, client.top(), width, client.height());
  if (button != buttonRect_) {
    buttonRect_ = button;
    update();
  }
  const QMargins margins = textMargins();
  if (margins.right() != width) setTextMargins(margins.left(), margins.top(), width, margins.bottom());
}

void CBrowseEdit::SetLook(ButtonState state) {
  if (state_ == state) return;
  state_ = state;
  update(buttonRect_);
}

void CBrowseEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!event->rect().intersects(buttonRect_)) return;
  // Drawn off screen and copied in one go.
  const QImage button = RenderBrowseButton(buttonRect_.size(), State(), palette());
  if (button.isNull()) return;
  QPainter painter(this);
  painter.drawImage(buttonRect_.topLeft(), button);
}

void CBrowseEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  UpdateButtonRect();
}

void CBrowseEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
      UpdateButtonRect();
      break;
    case QEvent::EnabledChange:
      press_.Cancel();
      state_ = ButtonState::Normal;
      update(buttonRect_);
      break;
    default:
      break;
  }
}

void CBrowseEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && press_.Press(buttonRect_.contains(event->position().toPoint()))) {
    // The press belongs to the button, not to the text: no cursor move, no selection.
    setFocus(Qt::MouseFocusReason);
    SetLook(ButtonState::Pushed);
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void CBrowseEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (!press_.IsPressed()) {
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const bool click = press_.Release(buttonRect_.contains(event->position().toPoint()));
  SetLook(ButtonState::Normal);
  event->accept();
  if (click) emit browseRequested();
}

void CBrowseEdit::mouseMoveEvent(QMouseEvent* event) {
  if (press_.IsPressed()) {
    event->accept();  // only the place of the release counts
    return;
  }
  const bool overButton = buttonRect_.contains(event->position().toPoint());
  setCursor(overButton ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (overButton && (event->buttons() & Qt::LeftButton) == 0) return;
  QLineEdit::mouseMoveEvent(event);
}

void CBrowseEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (buttonRect_.contains(event->position().toPoint())) {
    event->accept();  // the button reacts to single clicks only
    return;
  }
  QLineEdit::mouseDoubleClickEvent(event);
}

void CBrowseEdit::keyPressEvent(QKeyEvent* event) {
  const BrowseKey key = event->key() == Qt::Key_F4     ? BrowseKey::F4
                        : event->key() == Qt::Key_Down ? BrowseKey::Down
                                                       : BrowseKey::Other;
  if (OpensFolderPicker(key, (event->modifiers() & Qt::AltModifier) != 0)) {
    event->accept();
    emit browseRequested();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace quarvel
