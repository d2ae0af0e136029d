#pragma once
// The image viewer's flow above its state (ImageViewer): opening, stepping, copying, the
// failures it tells and the rectangle it remembers.
#include <cstdint>
#include <functional>
#include <string>

#include "app/AppSettings.h"
#include "inspect/ImageViewer.h"

namespace quarvel {

class UserPrompts;

// The View command's first rule: an object without images gets "This object does not
// have any images associated with it." and no viewer. True when the viewer may open.
bool HasImagesToView(const ObjectEntry& entry, UserPrompts& prompts);

class ImageViewerFlow {
public:
  ImageViewerFlow(const ObjectEntry& entry, UserPrompts& prompts) : viewer_(entry), prompts_(prompts) {}

  // Loads the object's image data. A failure is told (under the problem's caption, with
  // the error icon) and the window does not open. True when it opens: the window then
  // takes its place from StoredRect() and shows image 0.
  bool Open();
  bool IsOpened() const { return opened_; }

  // Renders and shows image `index`; a failed render is told. True when it is now the
  // image shown (the window then shows Caption() and SizeLine()); a failed render may
  // have replaced the bitmap all the same.
  bool ShowImage(int32_t index);
  // A scroll-bar notification: shows the image it asks for. True when that was shown.
  bool Scroll(ScrollCode code, int32_t thumb = 0);
  // The copy button: the image shown, once per image, handed to `put`.
  bool CopyToClipboard(const std::function<bool(const CImageDib&)>& put) { return viewer_.CopyToClipboard(put); }

  // The window closes with OK or Cancel at `rect`: remembered when the viewer had opened.
  void Close(const SettingsRect& rect);

  const SettingsRect& StoredRect() const { return AppSettings.ObjViewPos; }
  // Whether the pixel grid is drawn (the option nogrid turns it off).
  bool GridShown() const { return AppSettings.grid; }
  const ImageViewer& Viewer() const { return viewer_; }

private:
  void Tell(const std::optional<ImageProblem>& problem);

  ImageViewer viewer_;
  UserPrompts& prompts_;
  bool opened_ = false;
};

}  // namespace quarvel
