#include "inspect/ImageViewer.h"

#include <algorithm>
#include <cstdio>

#include "objfile/Verify.h"

namespace quarvel {

int ImageViewer::Open(std::optional<ImageProblem>& problem) {
  return LoadImageData(entry_, buffer_, problem);
}

int32_t ImageViewer::imageCount() const { return entry_.imageCount; }

bool ImageViewer::ShowImage(int32_t index, std::optional<ImageProblem>& problem) {
  problem.reset();
  if (index == currentIndex_) return false;
  if (!RenderImage(buffer_, entry_.imageCount, index, bitmap_, problem)) return false;
  currentIndex_ = index;
  shownWidth_ = bitmap_.Width();
  shownHeight_ = bitmap_.Height();
  return true;
}

bool ImageViewer::CopyToClipboard(const std::function<bool(const CImageDib&)>& put) {
  if (lastCopiedIndex_ == currentIndex_ || !bitmap_.HasBitmap()) return false;
  if (!put(bitmap_)) return false;
  lastCopiedIndex_ = currentIndex_;
  return true;
}

std::string ImageViewer::Caption() const {
  if (currentIndex_ < 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "Image #%d of %d", currentIndex_ + 1, entry_.imageCount);
  return text;
}

std::string ImageViewer::SizeLine() const {
  if (currentIndex_ < 0) return {};
  if (shownWidth_ == 1 && shownHeight_ == 1) return "1 x 1 pixel";
  char text[64];
  std::snprintf(text, sizeof text, "%d x %d pixels", shownWidth_, shownHeight_);
  return text;
}

}  // namespace quarvel
