#include "objfile/CheckBatch.h"

#include <algorithm>
#include <utility>

#include "objfile/BatchPool.h"

namespace quarvel {

namespace {

constexpr std::chrono::microseconds kPoolWait{2000};
// The step between the offsets of files' data in their runs: 5 cache lines, so that 64
// files in a row start on 64 different lines of a page.
constexpr size_t kStagger = 5 * 64;
// How far a file's bytes lie past the start of its data in the file's run, at least: past
// the decoder's margin, so that data no longer than the file's bytes never catches up
// with the bytes still to be decoded.
constexpr size_t kInPlaceLead = 512;
static_assert(kInPlaceLead > kInPlaceMargin);

static_assert(kScanPoolBytes >= kLongestRunLengthChunk + kFileHeaderSize + kDecodeSlack,
              "any file's bytes fit the pool");

}  // namespace

CheckBatch::CheckBatch(const VerifyOptions& options, PendingChecks& pending, Finished finished, size_t due,
                       size_t home, OtherFormatCheck other)
    : pool_(BatchPool::Shared()),
      home_(home),
      options_(options),
      pending_(pending),
      finished_(std::move(finished)),
      due_(due),
      other_(other) {
  files_.reserve(kScanBatchFiles);
  rests_.reserve(kScanBatchFiles);
  runs_.reserve(kScanBatchFiles);
  messages_.reserve(kScanBatchFiles);
  digests_.reserve(kScanBatchFiles);
}

PendingChecks::~PendingChecks() {
  // A batch that was never finished (its scan stopped) gives its runs back all the same.
  for (const Run& run : runs_) BatchPool::Shared().Give(run.at, run.bytes);
}

CheckBatch::~CheckBatch() {
  GiveRun(data_);
  GiveRun(chunk_);
  if (earlier_.bytes > 0) GiveRun(earlier_);
}

void CheckBatch::GiveRun(Run& run) {
  pool_.Give(run.at, run.bytes);
  run = Run{};
}

uint8_t* CheckBatch::TakeRun(size_t bytes, bool mayWait) {
  if (uint8_t* at = pool_.TryTake(bytes, home_)) return at;
  if (!mayWait) {
    // A thread that holds runs waits only for a while: every thread may hold runs now.
    Finish();
    return pool_.TakeWithin(bytes, kPoolWait, home_);
  }
  // Other threads finishing their batches give runs back soon: a short wait for them
  // spares hashing a batch of a few files here, which would fill few of the lanes.
  if (uint8_t* at = pool_.TakeWithin(bytes, kPoolWait, home_)) return at;
  // The batch's runs go back, and nothing more of this thread's is held: it may wait.
  Finish();
  return pool_.Take(bytes, home_);
}

uint8_t* CheckBatch::OwnRoom(size_t bytes) {
  // Made for this file and given back once it is checked, so that no thread keeps such
  // memory. Left uninitialised on purpose: the pages are written before they are read.
  // A first room of its own stays until the file is done (the decoder copies from it).
  if (ownRoom_) ownEarlier_ = std::move(ownRoom_);
  ownRoom_.reset(new uint8_t[bytes + kDecodeSlack]);
  own_ = true;
  return ownRoom_.get();
}

uint8_t* CheckBatch::ChunkRoom(size_t bytes, size_t likely) {
  GiveRun(chunk_);
  dataInChunk_ = false;
  // One run for the file's bytes and, before them, what its likely data needs beyond
  // them: the data is made from the run's start on, over the bytes already decoded (a
  // thread that holds the bytes then need not wait for room for the data).
  front_ = likely == 0 ? 0 : offset_ + kInPlaceLead + (likely > bytes ? likely - bytes : 0) + kDecodeSlack;
  chunk_.bytes = front_ + bytes;
  chunk_.at = TakeRun(chunk_.bytes, data_.at == nullptr);
  return chunk_.at + front_;  // never null: the thread held no run of this file, so it could wait
}

bool CheckBatch::Lengthen(Run& run, size_t least) {
  const size_t longer = offset_ + least + kDecodeSlack;
  if (!pool_.TryExtend(run.at, run.bytes, longer)) return false;
  run.bytes = longer;
  return true;
}

uint8_t* CheckBatch::Room(size_t least, size_t most, size_t& given) {
  own_ = false;
  // A second room for the same file: the first made longer where the pages after it are
  // free; else the first stays until the file is done, since the decoder copies what it
  // made there.
  if (dataInChunk_ && Lengthen(chunk_, least)) {
    given = least;
    return chunk_.at + offset_;
  }
  if (data_.at) {
    if (Lengthen(data_, least)) {
      given = least;
      return data_.at + offset_;
    }
    GiveRun(earlier_);
    earlier_ = data_;
    data_ = Run{};
  }
  if (chunk_.at && front_ > 0 && !dataInChunk_ && earlier_.at == nullptr &&
      offset_ + least + kDecodeSlack <= chunk_.bytes) {
    dataInChunk_ = true;
    given = std::min(most, chunk_.bytes - kDecodeSlack - offset_);
    return chunk_.at + offset_;
  }
  const bool holding = chunk_.at != nullptr || earlier_.at != nullptr;
  if (dataInChunk_) earlier_ = Run{chunk_.at, 0};  // the first room, given back with the chunk
  dataInChunk_ = false;
  given = least;
  // The thread may wait only when it holds nothing of this file.
  data_.at = TakeRun(offset_ + least + kDecodeSlack, !holding);
  if (data_.at) {
    data_.bytes = offset_ + least + kDecodeSlack;
    return data_.at + offset_;
  }
  given = most;
  return OwnRoom(most);
}

bool CheckBatch::Empty() {
  std::lock_guard lock(pending_.mutex_);
  return pending_.files_.empty();
}

bool CheckBatch::DueLocked() const {
  if (pending_.files_.empty()) return false;
  return pending_.files_.size() >= kScanBatchFiles || pending_.held_ >= due_ || pool_.Wanted() ||
         std::chrono::steady_clock::now() - pending_.opened_ >= kScanBatchWait;
}

void CheckBatch::Keep(CheckedFile& file, DigestToCome& rest) {
  const bool waits = file.outcome == VerifyOutcome::Listed && !rest.complete;
  Run kept;
  // The run that holds the data stays until the batch is finished, but for its end.
  const auto KeepData = [&](Run& run) {
    pool_.Shrink(run.at, run.bytes, offset_ + rest.data.size());
    kept = {run.at, offset_ + rest.data.size()};
    run = Run{};
  };
  if (waits && own_) {
    // Data outside the pool is hashed now, and its room given back.
    FinishCheck(file.entry, Md5Of(rest.data.data(), rest.data.size()), rest.compare);
    rest.complete = true;
  } else if (waits && dataInChunk_) {
    KeepData(chunk_);  // the data lies over the file's bytes, from the run's start
  } else if (waits) {
    KeepData(data_);
  } else {
    rest.complete = true;
  }
  GiveRun(chunk_);
  GiveRun(data_);
  if (earlier_.bytes > 0) GiveRun(earlier_);
  earlier_ = Run{};
  dataInChunk_ = false;
  own_ = false;
  ownRoom_.reset();
  ownEarlier_.reset();
  file.storedHeader = rest.stored;
  std::lock_guard lock(pending_.mutex_);
  if (pending_.files_.empty()) pending_.opened_ = std::chrono::steady_clock::now();
  pending_.files_.push_back(&file);
  pending_.rests_.push_back(rest);
  if (kept.at) {
    pending_.runs_.push_back(kept);
    pending_.held_ += rest.data.size();
  }
  due_now_ = DueLocked();
}

void CheckBatch::Add(CheckedFile& file) {
  // Each file's data starts at another offset within its run's first 4 KiB: the lanes of
  // the MD5 kernel then read at addresses that do not all fall into the same cache sets.
  offset_ = (offset_ + kStagger) % 4096;
  DigestToCome rest;
  if (other_ != nullptr && other_(file, options_)) {
    rest.complete = true;  // another format's check: nothing waits for the batch's digests
  } else {
    file.outcome = CheckPathUntilDigest(file.path.c_str(), file.entry, options_, *this, rest);
  }
  Keep(file, rest);
}

void CheckBatch::Finish() {
  due_now_ = false;
  {
    std::lock_guard lock(pending_.mutex_);
    if (pending_.files_.empty()) return;
    files_.swap(pending_.files_);
    rests_.swap(pending_.rests_);
    runs_.swap(pending_.runs_);
    pending_.held_ = 0;
  }
  messages_.clear();
  for (const DigestToCome& rest : rests_)
    if (!rest.complete) messages_.push_back(rest.data);
  digests_.resize(messages_.size());
  Md5Many(messages_, digests_);
  size_t next = 0;
  for (size_t i = 0; i < files_.size(); ++i)
    if (!rests_[i].complete) FinishCheck(files_[i]->entry, digests_[next++], rests_[i].compare);
  // The runs go back before the files are handed on: a thread that waits for the pool
  // goes on meanwhile.
  for (Run& run : runs_) GiveRun(run);
  runs_.clear();
  finished_(files_);
  files_.clear();
  rests_.clear();
}

}  // namespace quarvel
