#pragma once
// The memory that every scan's batches share: one area of kScanPoolBytes, set aside at the
// first scan and kept for the process (its pages stay in use, so a later scan touches no
// fresh ones), handed out in runs of kScanPoolPage bytes to the threads of all scans. A
// run is a file's decoded data until its batch's digests are computed, or, for a file
// larger than a thread's own buffer, the file's chunk until it is decoded. Runs are taken
// from the lowest free pages, so the pages that are ever touched stay few. Used by
// CheckBatch.cpp only.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace quarvel {

constexpr size_t kScanPoolBytes = size_t(40) << 20;
constexpr size_t kScanPoolPage = size_t(16) << 10;

class BatchPool {
public:
  // The process's pool.
  static BatchPool& Shared();

  // A run of at least `bytes` bytes (at most kScanPoolBytes), or null when no free run is
  // that long now. The first free run from page `home` on, else from the first page: a
  // thread that keeps to a home of its own takes back the pages it wrote last, still in
  // its core's cache.
  uint8_t* TryTake(size_t bytes, size_t home = 0);
  // The same, waiting until other threads give enough back. Only a thread that holds no
  // run may wait: every run is then held by a thread that gives it back without waiting.
  uint8_t* Take(size_t bytes, size_t home = 0);
  // The same, waiting at most `wait`; null when no run came in that time.
  uint8_t* TakeWithin(size_t bytes, std::chrono::microseconds wait, size_t home = 0);

  static constexpr size_t kPages = kScanPoolBytes / kScanPoolPage;
  // Makes a run taken for `bytes` one of `longer` bytes in place, when the pages after it
  // are free; false leaves it as it was.
  bool TryExtend(uint8_t* run, size_t bytes, size_t longer);
  // Gives back the end of a run taken for `bytes`, keeping its first `keep` bytes.
  void Shrink(uint8_t* run, size_t bytes, size_t keep);
  void Give(uint8_t* run, size_t bytes);
  // True while some thread waits in Take: a thread that holds runs then gives them back
  // soon.
  bool Wanted() const { return waiting_.load(std::memory_order_relaxed) > 0; }

  // The pages ever handed out (for tests and benchmarks): the part of the area touched.
  size_t PagesTouched() const;

private:
  static constexpr size_t kWords = kPages / 64;

  BatchPool();
  uint8_t* TakeLocked(size_t pages, size_t home);
  uint8_t* TakeInLocked(size_t pages, size_t from, size_t to);
  // Take, waiting at most `wait` when given.
  uint8_t* TakeWaiting(size_t bytes, size_t home, std::optional<std::chrono::microseconds> wait);
  void MarkLocked(size_t first, size_t pages);  // pages [first, first + pages) in use
  void FreeLocked(size_t first, size_t pages);

  std::unique_ptr<uint8_t[]> area_;  // uninitialised: pages are written before they are read
  uint64_t used_[kWords] = {};       // a bit for each page, set while it is in a run
  size_t touched_ = 0;               // pages below this have been handed out
  mutable std::mutex mutex_;
  std::condition_variable given_;
  std::atomic<int> waiting_{0};
};

static_assert(kScanPoolBytes % (64 * kScanPoolPage) == 0);

}  // namespace quarvel
