#include "qt/ContentFit.h"

#include <climits>

#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

#include "qt/PathLabel.h"
#include "qt/RestoreWindowRect.h"

namespace quarvel {

ContentFit LineEditFitAcross(const QLineEdit* edit) {
  const QFontMetrics metrics = edit->fontMetrics();
  // A line edit's size hint makes room for 17 'x' besides its margins and frame; the
  // text and the cursor after it take the place of those.
  const int room = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
  return {room + metrics.horizontalAdvance(edit->text()) + 4, edit->width()};
}

ContentFit PathLabelFitAcross(const CPathLabel* label) {
  const int room = label->width() - label->contentsRect().width();
  return {room + label->fontMetrics().horizontalAdvance(label->path()) + 1, label->width()};
}

ContentFit WrappedTextFitDown(const QPlainTextEdit* edit) {
  // Measured from the box's own width: a box not yet shown has not laid out its viewport.
  const int margin = int(edit->document()->documentMargin());
  const int frame = 2 * edit->frameWidth() + 2 * margin;
  const int width = edit->width() - frame;
  if (width <= 0) return {};
  const QRect text = edit->fontMetrics().boundingRect(QRect(0, 0, width, INT_MAX / 2),
                                                      Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                                      edit->toPlainText());
  // One line more than the text: the box shows its last line whole, not at its edge.
  return {frame + text.height() + edit->fontMetrics().lineSpacing(), edit->height()};
}

void GrowWindowBy(QWidget* window, const WindowSize& shortfall) {
  const WindowSize grown = GrownToShow({window->width(), window->height()}, shortfall, ClientWorkArea(window));
  window->resize(grown.width, grown.height);
  if (window->layout() != nullptr) window->layout()->activate();
}

}  // namespace quarvel
