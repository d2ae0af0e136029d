#pragma once
// The image viewer (dialog 208): the images of one object, one at a time, enlarged to
// fill the window, with a scroll bar to step through them, a size line and a button that
// copies the image shown to the clipboard.
#include "app/ImageViewerFlow.h"
#include "win32/DialogBase.h"
#include "win32/DialogResize.h"

namespace quarvel {

class CImageViewDlg final : public CDialogBase {
public:
  // The viewer of `entry` (read, not owned); failures are told through `prompts`.
  CImageViewDlg(const ObjectEntry& entry, UserPrompts& prompts) : flow_(entry, prompts) {}

  // Loads the object's image data under the wait cursor. A failure has been told and the
  // viewer does not open (false).
  bool Open();
  // Runs the dialog modally over `owner`; it closes at once unless Open succeeded.
  void Run(HWND owner);

  const ImageViewer& Viewer() const { return flow_.Viewer(); }
  // Where the image is drawn: the hidden image area's rectangle in client coordinates.
  RECT ImageArea() const;
  // The client area as painted: the button face, the image at its scale, the grid.
  void Draw(HDC dc) const;

private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInit();
  void OnScroll(int code, int thumb);
  void OnCopy();
  void OnSize(WPARAM sizeType);
  void Close(int result);
  void ShowImage(int32_t index);

  ImageViewerFlow flow_;
  CDialogResize resize_;
};

}  // namespace quarvel
