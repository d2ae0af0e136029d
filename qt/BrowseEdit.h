#pragma once
// The path box: a line edit with a small three-dot browse button inside its frame, at
// its right end.
#include <QImage>
#include <QLineEdit>
#include <QRect>

class QPalette;

namespace quarvel {

class CBrowseEdit : public QLineEdit {
  Q_OBJECT

public:
  enum class ButtonState { Normal = 1, Pushed = 2, Disabled = 4 };

  explicit CBrowseEdit(QWidget* parent = nullptr);

  // The button's place in the edit's coordinates: the rightmost (h * 8) / 10 pixels of
  // the area inside the frame, h being that area's height. The text area ends where the
  // button begins.
  QRect ButtonRect() const { return buttonRect_; }
  // How the button looks now: Disabled whenever the edit is disabled.
  ButtonState State() const;
  // A press on the button is being held.
  bool IsPressed() const { return pressed_; }

  // Replaces the text with a folder the user chose (the usual change signals follow).
  // An empty folder (the choice was cancelled, or the item has no file-system path)
  // leaves the text as it is.
  void SetChosenFolder(const QString& folder);

signals:
  // A press on the button was released on the button: the owner asks the user for a
  // folder and hands the answer to SetChosenFolder. A release elsewhere asks nothing.
  void browseRequested();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void UpdateButtonRect();
  void SetLook(ButtonState state);

  QRect buttonRect_;
  ButtonState state_ = ButtonState::Normal;
  bool pressed_ = false;
};

// The button drawn in `state` on a surface of `size` pixels in the colours of `palette`:
// a raised edge (Normal, Disabled) or a one-pixel shadow frame round the base colour
// (Pushed), and three dots. For a button w wide and h high, with q = w / 4, d = w / 10
// and m = w / 2 (less 1 when w is a multiple of 4), the dots' left edges are at
// m - q, m and m + q and their top at h / 2 - d / 2; Pushed shifts them one pixel right
// and down. Dots of diameter 2 or more are filled circles in the d x d square, smaller
// ones single pixels. Disabled dots are engraved (highlight shifted, shadow on top).
// A button narrower or lower than 3 pixels is not drawn: the result is a null image.
QImage RenderBrowseButton(QSize size, CBrowseEdit::ButtonState state, const QPalette& palette);

}  // namespace quarvel
