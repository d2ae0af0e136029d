#include "objfile/CheckBatch.h"

#include <utility>

#include "platform/ThreadStorage.h"

namespace quarvel {

namespace {

// The area of the thread's last batch, kept for its next one (a thread that scans again,
// the window's worker or a test, takes no new pages). A batch borrows it while it lives,
// so that two at once on one thread never share it.
struct KeptArea {
  std::unique_ptr<uint8_t[]> bytes;
};

// Each file's data starts on a cache line of its own.
constexpr size_t kLine = 64;
constexpr size_t RoundUp(size_t size) { return (size + kLine - 1) / kLine * kLine; }

static_assert(kScanBatchBytes >= kLongestRunLengthChunk, "any file's data fits an empty area");

}  // namespace

CheckBatch::CheckBatch(const VerifyOptions& options, Finished finished, OtherFormatCheck other)
    : options_(options), finished_(std::move(finished)), other_(other), area_(std::move(ThreadOwned<KeptArea>().bytes)) {
  files_.reserve(kScanBatchFiles);
  rests_.reserve(kScanBatchFiles);
  messages_.reserve(kScanBatchFiles);
  digests_.reserve(kScanBatchFiles);
}

CheckBatch::~CheckBatch() {
  KeptArea& kept = ThreadOwned<KeptArea>();
  if (!kept.bytes) kept.bytes = std::move(area_);
}

uint8_t* CheckBatch::Room(size_t most) {
  if (used_ + most > kScanBatchBytes) Finish();
  // Left uninitialised on purpose: the pages are written before they are read.
  if (!area_) area_.reset(new uint8_t[kScanBatchBytes + kDecodeSlack]);
  return area_.get() + used_;
}

bool CheckBatch::Due() const {
  return files_.size() >= kScanBatchFiles ||
         (!files_.empty() && std::chrono::steady_clock::now() - opened_ >= kScanBatchWait);
}

void CheckBatch::Add(CheckedFile& file) {
  DigestToCome rest;
  if (other_ != nullptr && other_(file, options_)) {
    rest.complete = true;  // another format's check: nothing waits for the batch's digests
  } else {
    file.outcome = CheckPathUntilDigest(file.path.c_str(), file.entry, options_, *this, rest);
  }
  if (file.outcome == VerifyOutcome::Listed && !rest.complete) {
    // The data stays where it was decoded until the batch is finished.
    used_ = RoundUp(size_t(rest.data.data() + rest.data.size() - area_.get()));
  } else {
    rest.complete = true;
  }
  if (files_.empty()) opened_ = std::chrono::steady_clock::now();
  files_.push_back(&file);
  rests_.push_back(rest);
}

void CheckBatch::Finish() {
  messages_.clear();
  for (const DigestToCome& rest : rests_)
    if (!rest.complete) messages_.push_back(rest.data);
  digests_.resize(messages_.size());
  Md5Many(messages_, digests_);
  size_t next = 0;
  for (size_t i = 0; i < files_.size(); ++i)
    if (!rests_[i].complete) FinishCheck(files_[i]->entry, digests_[next++], rests_[i].compare);
  if (!files_.empty()) finished_(files_);
  files_.clear();
  rests_.clear();
  used_ = 0;
}

}  // namespace quarvel
