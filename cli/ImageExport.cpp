#include "cli/ImageExport.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/OutputText.h"
#include "cli/PngFile.h"
#include "inspect/ImageDib.h"
#include "platform/ErrorText.h"
#include "platform/NewFile.h"

namespace quarvel {

namespace {

// Bytes that the threads take before they make an image and give back after it. A
// request waits while it does not fit beside what others hold; one larger than the whole
// budget waits until nothing is held, then runs alone.
class ByteBudget {
public:
  explicit ByteBudget(size_t limit) : limit_(limit) {}

  void Take(size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    fits_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= limit_; });
    held_ += bytes;
  }
  void Give(size_t bytes) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ -= bytes;
    }
    fits_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable fits_;
  size_t held_ = 0;
  const size_t limit_;
};

// What image `index` takes at most while it is made: its bitmap and, at worst, as many
// PNG bytes again.
size_t BytesFor(const ImageBuffer& buffer, int32_t index) {
  int32_t width = 0, height = 0;
  ImageEntrySize(buffer, index, width, height);
  const uint64_t bitmap = kDibHeaderSize + uint64_t(DibStride(width)) * uint64_t(height);
  return size_t(std::min<uint64_t>(2 * bitmap + 1024, 2 * (kMaxDibPixelBytes + kDibHeaderSize) + 1024));
}

// Writes the PNG bytes as the image's file: created new, or with `overwrite`, when
// something is in the way, as a new file beside it renamed over it. Empty on success, else
// the file as shown and why not.
std::string WriteImageFile(const std::string& target, const std::vector<uint8_t>& png, bool overwrite) {
  NewFile file;
  if (!file.Create(target.c_str(), NewFileCare::Private)) {
    if (!overwrite) {
      std::string why = SystemErrorMessage(file.LastError());
      std::error_code ignored;
      if (std::filesystem::exists(std::filesystem::symlink_status(target, ignored))) why += " (--overwrite replaces it)";
      return VisibleText(target) + ": " + why;
    }
    // Something is in the way (or the folder refuses new files, which the new file beside
    // it then tells): a new file of a name of its own, renamed over it.
    if (!file.CreateBeside(target.c_str(), NewFileCare::Held))
      return VisibleText(target) + ": " + SystemErrorMessage(file.LastError());
    if (!file.Write(png.data(), png.size())) return VisibleText(target) + ": " + SystemErrorMessage(file.LastError());
    if (file.ReplaceInto(target.c_str()) == ReplaceResult::NotReplaced)
      return VisibleText(target) + ": " + SystemErrorMessage(file.LastError());
    return {};
  }
  if (!file.Write(png.data(), png.size()) || !file.Finish())
    return VisibleText(target) + ": " + SystemErrorMessage(file.LastError());
  return {};
}

struct Slot {
  ImageOutcome outcome;
  std::atomic<bool> done{false};
};

class Export {
public:
  Export(const ImageBuffer& buffer, int32_t count, const ImageExportOptions& options)
      : buffer_(buffer), count_(count), options_(options), slots_(new Slot[size_t(count)]) {}

  // Makes images until none is left; the calling thread also reports the outcomes.
  void Work(const std::function<void(int32_t, const ImageOutcome&)>* report) {
    CImageDib dib;
    std::vector<uint8_t> png;
    for (int32_t index = next_++; index < count_; index = next_++) {
      const size_t bytes = BytesFor(buffer_, index);
      budget_.Take(bytes);
      Make(index, dib, png, slots_[size_t(index)].outcome);
      if (dib.Packed().size() > kKeptBufferBytes) dib.Destroy();
      if (png.capacity() > kKeptBufferBytes) std::vector<uint8_t>().swap(png);
      budget_.Give(bytes);
      slots_[size_t(index)].done.store(true, std::memory_order_release);
      if (report) Report(*report);
    }
  }

  // Reports every outcome that is done, in index order, up to the first that is not.
  void Report(const std::function<void(int32_t, const ImageOutcome&)>& report) {
    while (reported_ < count_ && slots_[size_t(reported_)].done.load(std::memory_order_acquire)) {
      Slot& slot = slots_[size_t(reported_)];
      if (slot.outcome.kind != ImageOutcome::Written) failures_ += slot.outcome.kind != ImageOutcome::Empty;
      report(reported_, slot.outcome);
      std::string().swap(slot.outcome.text);
      ++reported_;
    }
  }

  int Failures() const { return failures_; }

private:
  void Make(int32_t index, CImageDib& dib, std::vector<uint8_t>& png, ImageOutcome& outcome) {
    std::optional<ImageProblem> problem;
    if (!RenderImage(buffer_, count_, index, dib, problem)) {
      outcome.kind = ImageOutcome::NotShown;
      outcome.text = problem ? problem->Message() + " (error " + std::to_string(problem->code) + ")"
                             : std::string("cannot be shown");
      return;
    }
    if (dib.Width() == 0 || dib.Height() == 0) {
      outcome.kind = ImageOutcome::Empty;
      outcome.text = std::to_string(dib.Width()) + " x " + std::to_string(dib.Height()) + " pixels, nothing to write";
      return;
    }
    const std::string target = ImageFileName(options_, index);
    if (!EncodePng(dib, png)) {
      outcome.kind = ImageOutcome::NotWritten;
      outcome.text = VisibleText(target) + ": could not make the PNG data";
      return;
    }
    if (std::string why = WriteImageFile(target, png, options_.overwrite); !why.empty()) {
      outcome.kind = ImageOutcome::NotWritten;
      outcome.text = std::move(why);
      return;
    }
    outcome.kind = ImageOutcome::Written;
  }

  const ImageBuffer& buffer_;
  const int32_t count_;
  const ImageExportOptions& options_;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<int32_t> next_{0};
  ByteBudget budget_{kExportBudget};
  int32_t reported_ = 0;  // the calling thread's alone
  int failures_ = 0;      // the calling thread's alone
};

}  // namespace

size_t DefaultExportJobs(int32_t images) {
  const unsigned cores = std::thread::hardware_concurrency();
  const size_t byImages = images > 0 ? size_t(images + 63) / 64 : 1;
  return std::max<size_t>(1, std::min({size_t(cores > 0 ? cores : 1), byImages, kMaxExportJobs}));
}

std::string ImageFileName(const ImageExportOptions& options, int32_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "_%05d.png", index);
  return (std::filesystem::path(options.folder) / (options.stem + name)).string();
}

int ExportImages(const ImageBuffer& buffer, int32_t imageCount, const ImageExportOptions& options,
                 const std::function<void(int32_t index, const ImageOutcome&)>& report) {
  if (imageCount <= 0) return 0;
  Export work(buffer, imageCount, options);
  const size_t jobs = options.jobs > 0 ? options.jobs : DefaultExportJobs(imageCount);
  std::vector<std::thread> threads;
  for (size_t i = 1; i < jobs; ++i) {
    try {
      threads.emplace_back([&work] { work.Work(nullptr); });
    } catch (const std::system_error&) {
      break;  // fewer threads: the ones there are make every image
    }
  }
  work.Work(&report);
  for (std::thread& thread : threads) thread.join();
  work.Report(report);
  return work.Failures();
}

}  // namespace quarvel
