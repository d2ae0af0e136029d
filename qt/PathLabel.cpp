#include "qt/PathLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include "inspect/Properties.h"

namespace quarvel {

CPathLabel::CPathLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CPathLabel::SetPath(const QString& path) {
  path_ = path;
  Shorten();
}

QSize CPathLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

void CPathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Shorten();
}

void CPathLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Shorten();
}

void CPathLabel::Shorten() {
  const QFontMetrics metrics(font());
  const QByteArray bytes = path_.toUtf8();
  const std::string shortened = ShortenPathMiddle(
      std::string_view(bytes.constData(), size_t(bytes.size())), contentsRect().width(),
      [&](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
      });
  setText(QString::fromUtf8(shortened.data(), qsizetype(shortened.size())));
}

}  // namespace quarvel
