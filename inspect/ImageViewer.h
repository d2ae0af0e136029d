#pragma once
// The image viewer's state, without any window: which image is shown, which was copied
// last, its caption and size line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "inspect/ImageDib.h"
#include "inspect/Sprite.h"
#include "inspect/ViewerGeometry.h"

namespace quarvel {

struct ObjectEntry;

// The viewer's state for one object; the window shows what it holds. It owns the image
// data and the bitmap of the image shown.
class ImageViewer {
public:
  explicit ImageViewer(const ObjectEntry& entry) : entry_(entry) {}

  // Loads the object's image data (LoadImageData). The count of images, or 0 or less when
  // the viewer cannot open; `problem` then says why, unless the object simply has no images.
  int Open(std::optional<ImageProblem>& problem);

  // Renders and shows image `index`. True when it is now the image shown; false when it
  // already was (nothing happens) or rendering failed (`problem` set unless silent). A
  // failed render keeps the index, caption and size line of the image shown before.
  bool ShowImage(int32_t index, std::optional<ImageProblem>& problem);

  // The copy-once rule: when the image shown differs from the one copied last, hands the
  // bitmap to `put` (which opens the clipboard and puts it there); when `put` succeeds,
  // the image shown counts as copied. True when something was copied.
  bool CopyToClipboard(const std::function<bool(const CImageDib&)>& put);

  int32_t currentIndex() const { return currentIndex_; }
  int32_t lastCopiedIndex() const { return lastCopiedIndex_; }
  int32_t imageCount() const;
  const CImageDib& bitmap() const { return bitmap_; }

  // "Image #%d of %d" for the image shown; empty until one has been shown.
  std::string Caption() const;
  // "1 x 1 pixel" or "%d x %d pixels" for the image shown; empty until one has been shown.
  std::string SizeLine() const;

private:
  const ObjectEntry& entry_;
  ImageBuffer buffer_;
  CImageDib bitmap_;
  int32_t currentIndex_ = -1;
  int32_t lastCopiedIndex_ = -1;
  int32_t shownWidth_ = 0;
  int32_t shownHeight_ = 0;
};

}  // namespace quarvel
