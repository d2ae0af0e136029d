#pragma once
// The path box: a line edit with a small three-dot browse button inside its frame, at
// its right end.
#include <QImage>
#include <QLineEdit>
#include <QRect>

#include "app/BrowseButton.h"

class QPalette;

namespace quarvel {

class CBrowseEdit : public QLineEdit {
  Q_OBJECT

public:
  using ButtonState = BrowseButtonState;

  explicit CBrowseEdit(QWidget* parent = nullptr);

  // The button's place in the edit's coordinates: the rightmost BrowseButtonWidth pixels
  // of the area inside the frame. The text area ends where the button begins.
  QRect ButtonRect() const { return buttonRect_; }
  // How the button looks now: Disabled whenever the edit is disabled.
  ButtonState State() const;
  // A press on the button is being held.
  bool IsPressed() const { return press_.IsPressed(); }

  // Replaces the text with a folder the user chose (the usual change signals follow).
  // An empty folder (the choice was cancelled, or the item has no file-system path)
  // leaves the text as it is.
  void SetChosenFolder(const QString& folder);

signals:
  // A press on the button was released on the button, or F4 or Alt+Down was pressed in
  // the box (OpensFolderPicker): the owner asks the user for a folder and hands the
  // answer to SetChosenFolder. A release elsewhere asks nothing.
  void browseRequested();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void UpdateButtonRect();
  void SetLook(ButtonState state);

  QRect buttonRect_;
  ButtonState state_ = ButtonState::Normal;
  BrowseButtonPress press_;
};

// The button drawn in `state` on a surface of `size` pixels in the colours of `palette`:
// a raised edge (Normal, Disabled) or a one-pixel shadow frame round the base colour
// (Pushed), and the three dots where BrowseDots puts them (shifted for Pushed). Disabled
// dots are engraved (highlight shifted, shadow on top). A button that is not drawn
// (IsBrowseButtonDrawn) gives a null image.
QImage RenderBrowseButton(QSize size, CBrowseEdit::ButtonState state, const QPalette& palette);

}  // namespace quarvel
