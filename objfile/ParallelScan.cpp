#include "objfile/ParallelScan.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "objfile/CheckBatch.h"

namespace quarvel {

size_t DefaultScanJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

namespace {

// Prepares a slot for the next path.
bool NextInto(const NextScanPath& next, CheckedFile& slot) {
  slot.path.clear();
  slot.outcome = VerifyOutcome::CannotOpen;
  slot.storedHeader.reset();
  return next(slot.path);
}

// A ring of slots, indexed by ever-growing sequence numbers: the caller fills slot
// `filled` with a path, the threads claim slots in order and check them in batches of
// their own, the caller hands slot `taken` over once it is done. Slots between `taken`
// and `filled` are in flight; a slot is touched by one side at a time, handed across
// under the lock. The files that wait for their digests are the scan's one batch
// (PendingChecks), which any thread may finish; while the caller waits for a slot, a
// thread that has nothing to claim finishes the batch first, so no slot waits on a thread
// that waits.
class OrderedChecks {
public:
  OrderedChecks(const VerifyOptions& options, OtherFormatCheck other)
      : options_(options), other_(other), due_(kScanPoolBytes / 2), slots_(kScanSlots), done_(slots_.size(), false) {}

  ~OrderedChecks() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Starts up to `jobs` threads; false when not even one could be started.
  bool Start(size_t jobs) {
    for (size_t i = 0; i < jobs; ++i) {
      try {
        threads_.emplace_back([this, i, jobs] { Work(i * BatchPool::kPages / jobs); });
      } catch (const std::system_error&) {
        break;  // fewer threads: the ring still works, only slower
      }
    }
    return !threads_.empty();
  }

  void Run(const NextScanPath& next, const TakeCheckedFile& take) {
    bool more = true;
    for (;;) {
      // Keep the ring full, a few slots at a time. The slots from `filled` on belong to
      // the caller until published.
      size_t fill = 0;
      while (more && fill < kFillStep && filled_ + fill - taken_ < slots_.size()) {
        if (!NextInto(next, slots_[(filled_ + fill) % slots_.size()])) {
          more = false;
          break;
        }
        ++fill;
      }
      if (fill > 0) {
        {
          std::lock_guard lock(mutex_);
          filled_ += fill;
        }
        work_.notify_all();
      }
      if (taken_ == filled_) return;  // everything given has been handed over

      const size_t at = taken_ % slots_.size();
      size_t ready = 0;  // done slots from `taken` on, handed over without the lock
      {
        std::unique_lock lock(mutex_);
        if (!done_[at]) {
          // Fill on while there is room; wait only when there is nothing else to do.
          if (more && filled_ - taken_ < slots_.size()) continue;
          // The head may wait in the batch: a thread that has nothing to claim finishes it.
          callerWaits_ = true;
          waitingFor_ = at;
          work_.notify_all();
          finished_.wait(lock, [&] { return bool(done_[at]); });
          callerWaits_ = false;
        }
        while (taken_ + ready < filled_ && done_[(taken_ + ready) % slots_.size()]) {
          done_[(taken_ + ready) % slots_.size()] = false;
          ++ready;
        }
      }
      for (; ready > 0; --ready) {
        const bool goOn = take(slots_[taken_ % slots_.size()]);
        ++taken_;  // the caller's alone: the threads never read it
        if (!goOn) return;  // the destructor lets the threads finish the file they hold
      }
    }
  }

private:
  // Paths given to the threads at once.
  static constexpr size_t kFillStep = 32;

  // `home`: the thread's first page in the pool.
  void Work(size_t home) {
    CheckBatch batch(options_, pending_, [this](std::span<CheckedFile* const> files) { MarkDone(files); }, due_,
                     home, other_);
    for (;;) {
      size_t sequence;
      {
        std::unique_lock lock(mutex_);
        // Nothing to claim while the caller waits: the file it waits for may be in the batch.
        const auto FinishFirst = [&] { return claimed_ == filled_ && callerWaits_ && !batch.Empty(); };
        work_.wait(lock, [&] { return stopping_ || claimed_ < filled_ || FinishFirst(); });
        if (stopping_) return;  // a batch still open is no one's any more
        if (claimed_ == filled_) {
          lock.unlock();
          batch.Finish();
          continue;
        }
        sequence = claimed_++;
      }
      batch.Add(slots_[sequence % slots_.size()]);
      if (batch.Due()) batch.Finish();
    }
  }

  void MarkDone(std::span<CheckedFile* const> files) {
    bool wake;
    {
      std::lock_guard lock(mutex_);
      for (const CheckedFile* file : files) done_[size_t(file - slots_.data())] = true;
      // Only the slot the caller waits for wakes it.
      wake = callerWaits_ && done_[waitingFor_];
    }
    if (wake) finished_.notify_one();
  }

  const VerifyOptions options_;
  const OtherFormatCheck other_;
  const size_t due_;  // the batch's decoded bytes that make it due
  PendingChecks pending_;  // the files that wait for their digests
  std::vector<CheckedFile> slots_;
  std::vector<bool> done_;  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable work_;      // a slot was filled, or stopping
  std::condition_variable finished_;  // a slot is done
  size_t filled_ = 0;   // written by the caller under the lock
  size_t claimed_ = 0;  // guarded by mutex_
  size_t taken_ = 0;    // the caller's only
  bool stopping_ = false;
  bool callerWaits_ = false;  // for the slot at `waitingFor_`; both guarded by mutex_
  size_t waitingFor_ = 0;
  std::vector<std::thread> threads_;
};

void CheckInline(const VerifyOptions& options, const NextScanPath& next, const TakeCheckedFile& take,
                 OtherFormatCheck other) {
  // A batch's files and no more: a slot comes round again only after its batch is done.
  std::vector<CheckedFile> slots(kScanBatchFiles);
  bool stopped = false;
  PendingChecks pending;
  CheckBatch batch(options, pending, [&](std::span<CheckedFile* const> files) {
    for (const CheckedFile* file : files)
      if (!stopped && !take(*file)) stopped = true;
  }, kScanPoolBytes / 2, 0, other);
  for (size_t sequence = 0; !stopped; ++sequence) {
    CheckedFile& slot = slots[sequence % slots.size()];
    if (!NextInto(next, slot)) break;
    batch.Add(slot);
    if (batch.Due()) batch.Finish();
  }
  if (!stopped) batch.Finish();
}

}  // namespace

void CheckFilesInOrder(size_t jobs, const VerifyOptions& options, const NextScanPath& next,
                       const TakeCheckedFile& take, OtherFormatCheck other) {
  jobs = std::min(jobs, DefaultScanJobs());
  if (jobs > 1) {
    OrderedChecks checks(options, other);
    if (checks.Start(jobs)) {
      checks.Run(next, take);
      return;
    }
  }
  CheckInline(options, next, take, other);
}

}  // namespace quarvel
