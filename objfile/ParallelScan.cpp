#include "objfile/ParallelScan.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>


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
  return next(slot.path);
}

void CheckOneFile(const VerifyOptions& options, CheckedFile& slot) {
  slot.outcome = VerifyObjectPath(slot.path.c_str(), slot.entry, options);
}

// A ring of slots, indexed by ever-growing sequence numbers: the caller fills slot
// `filled` with a path, the threads claim slots in order and check them, the caller
// hands slot `taken` over once it is done. Slots between `taken` and `filled` are in
// flight; a slot is touched by one side at a time, handed across under the lock.
class OrderedChecks {
public:
  OrderedChecks(size_t jobs, const VerifyOptions& options)
      : options_(options), slots_(jobs * kScanSlotsPerJob), done_(slots_.size(), false) {}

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
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads: the ring still works, only slower
      }
    }
    return !threads_.empty();
  }

  void Run(const NextScanPath& next, const TakeCheckedFile& take) {
    bool more = true;
    for (;;) {
      // Keep the ring full. The slot at `filled` belongs to the caller until published.
      while (more && filled_ - taken_ < slots_.size()) {
        if (!NextInto(next, slots_[filled_ % slots_.size()])) {
          more = false;
          break;
        }
        {
          std::lock_guard lock(mutex_);
          ++filled_;
        }
        work_.notify_one();
      }
      if (taken_ == filled_) return;  // everything given has been handed over

      const size_t at = taken_ % slots_.size();
      {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return bool(done_[at]); });
        done_[at] = false;
      }
      const bool goOn = take(slots_[at]);
      {
        std::lock_guard lock(mutex_);
        ++taken_;
      }
      if (!goOn) return;  // the destructor lets the threads finish the file they hold
    }
  }

private:
  void Work() {
    for (;;) {
      size_t sequence;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return stopping_ || claimed_ < filled_; });
        if (stopping_) return;
        sequence = claimed_++;
      }
      const size_t at = sequence % slots_.size();
      CheckOneFile(options_, slots_[at]);
      {
        std::lock_guard lock(mutex_);
        done_[at] = true;
      }
      finished_.notify_one();
    }
  }

  const VerifyOptions options_;
  std::vector<CheckedFile> slots_;
  std::vector<bool> done_;  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable work_;      // a slot was filled, or stopping
  std::condition_variable finished_;  // a slot is done
  size_t filled_ = 0;   // written by the caller under the lock
  size_t claimed_ = 0;  // guarded by mutex_
  size_t taken_ = 0;    // written by the caller under the lock
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

void CheckInline(const VerifyOptions& options, const NextScanPath& next, const TakeCheckedFile& take) {
  // One record for every file, as a single-threaded scan always had it.
  auto slot = std::make_unique<CheckedFile>();
  while (NextInto(next, *slot)) {
    CheckOneFile(options, *slot);
    if (!take(*slot)) return;
  }
}

}  // namespace

void CheckFilesInOrder(size_t jobs, const VerifyOptions& options, const NextScanPath& next,
                       const TakeCheckedFile& take) {
  jobs = std::min(jobs, DefaultScanJobs());
  if (jobs > 1) {
    OrderedChecks checks(jobs, options);
    if (checks.Start(jobs)) {
      checks.Run(next, take);
      return;
    }
  }
  CheckInline(options, next, take);
}

}  // namespace quarvel
