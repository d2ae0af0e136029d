#include "app/ImageViewerFlow.h"

#include "app/UserPrompts.h"
#include "objfile/Verify.h"
#include "platform/LocalText.h"

namespace quarvel {

bool HasImagesToView(const ObjectEntry& entry, UserPrompts& prompts) {
  if (entry.imageCount >= 1) return true;
  ShowNotice(prompts, "This object does not have any images associated with it.");
  return false;
}

void ImageViewerFlow::Tell(const std::optional<ImageProblem>& problem) {
  if (!problem) return;
  prompts_.ShowMessage(Utf8FromLocalText(problem->Message()), Utf8FromLocalText(problem->caption),
                       MessageIcon::Error, MessageButtons::Ok);
}

bool ImageViewerFlow::Open() {
  std::optional<ImageProblem> problem;
  const int count = viewer_.Open(problem);
  Tell(problem);
  opened_ = count > 0;
  return opened_;
}

bool ImageViewerFlow::ShowImage(int32_t index) {
  if (index == viewer_.currentIndex()) return false;
  std::optional<ImageProblem> problem;
  const bool shown = viewer_.ShowImage(index, problem);
  Tell(problem);
  return shown;
}

bool ImageViewerFlow::Scroll(ScrollCode code, int32_t thumb) {
  const std::optional<int32_t> target = ScrollTarget(code, viewer_.currentIndex(), thumb, viewer_.imageCount());
  return target && ShowImage(*target);
}

void ImageViewerFlow::Close(const SettingsRect& rect) {
  if (opened_) AppSettings.ObjViewPos = rect;
}

}  // namespace quarvel
