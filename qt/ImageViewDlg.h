#pragma once
// The image viewer: the images of one object, one at a time, enlarged to fill the
// window, with a scroll bar to step through them, a size line and a button that copies
// the image shown to the clipboard.
#include <memory>

#include <QDialog>
#include <QImage>

#include "app/ImageViewerFlow.h"

namespace Ui {
class ImageViewDlg;
}

namespace quarvel {

struct ObjectEntry;


class CImageViewDlg : public QDialog {
  Q_OBJECT

public:
  // Loads the object's image data, restores the window rectangle from
  // AppSettings.ObjViewPos and shows the first image. A failed load has been reported
  // through `prompts`; the dialog is then not opened (IsOpened false).
  CImageViewDlg(const ObjectEntry& entry, UserPrompts& prompts, QWidget* parent = nullptr);
  ~CImageViewDlg() override;

  bool IsOpened() const { return flow_.IsOpened(); }

  // Renders and shows image `index`; reports a failed render through the prompts.
  void ShowImage(int32_t index);
  // A scroll-bar notification: steps to the image the code asks for.
  void OnScroll(ScrollCode code, int32_t thumb = 0);
  // The "Copy to Clipboard" button: copies the image shown, once per image.
  void OnCopyToClipboard();

  const ImageViewer& viewer() const { return flow_.Viewer(); }
  // The image shown, top row first, as drawn (empty before an image has been shown).
  const QImage& shownImage() const { return shown_; }
  // Where the image area lies in the dialog's client area.
  QRect imageAreaRect() const;

  void done(int result) override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Draw(QPainter& painter, const QRect& clip);
  void OnScrollAction(int action);
  void OnThumbReleased();
  void SetScrollPosition(int32_t index);
  void ShowWhatTheViewerHolds(bool shown);

  std::unique_ptr<Ui::ImageViewDlg> ui_;
  ImageViewerFlow flow_;
  QImage shown_;
};

// The viewer, modal over `owner`, unless it cannot open (the reason told through `prompts`).
void RunImageViewer(const ObjectEntry& entry, UserPrompts& prompts, QWidget* owner);

// The View command for a selected entry: objects without images get "This object does
// not have any images associated with it." (HasImagesToView); otherwise RunImageViewer.
void ViewObjectImages(const ObjectEntry& entry, UserPrompts& prompts, QWidget* owner);

// The bitmap as a QImage, top row first (a copy); null for an empty bitmap.
QImage ImageFromDib(const CImageDib& dib);

}  // namespace quarvel
