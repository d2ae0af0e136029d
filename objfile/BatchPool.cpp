#include "objfile/BatchPool.h"

#include <algorithm>

namespace quarvel {

namespace {

size_t PagesFor(size_t bytes) { return std::max<size_t>(1, (bytes + kScanPoolPage - 1) / kScanPoolPage); }

}  // namespace

BatchPool& BatchPool::Shared() {
  // Never destroyed: a detached scan worker may still give runs back at exit.
  static BatchPool* pool = new BatchPool();
  return *pool;
}

BatchPool::BatchPool() : area_(new uint8_t[kScanPoolBytes]) {}

uint8_t* BatchPool::TakeLocked(size_t pages, size_t home) {
  if (pages > kPages) return nullptr;
  home = home % kPages / 64 * 64;
  if (uint8_t* run = TakeInLocked(pages, home, kPages)) return run;
  return home == 0 ? nullptr : TakeInLocked(pages, 0, kPages);
}

uint8_t* BatchPool::TakeInLocked(size_t pages, size_t from, size_t to) {
  // First fit from `from` (a multiple of 64) on.
  size_t run = 0;
  for (size_t page = from; page < to; ++page) {
    const uint64_t word = used_[page / 64];
    if (word == ~uint64_t(0) && page % 64 == 0) {
      run = 0;
      page += 63;
      continue;
    }
    if ((word >> (page % 64)) & 1) {
      run = 0;
      continue;
    }
    if (++run < pages) continue;
    const size_t first = page + 1 - pages;
    MarkLocked(first, pages);
    return area_.get() + first * kScanPoolPage;
  }
  return nullptr;
}

void BatchPool::MarkLocked(size_t first, size_t pages) {
  for (size_t p = first; p < first + pages; ++p) used_[p / 64] |= uint64_t(1) << (p % 64);
  touched_ = std::max(touched_, first + pages);
}

void BatchPool::FreeLocked(size_t first, size_t pages) {
  for (size_t p = first; p < first + pages; ++p) used_[p / 64] &= ~(uint64_t(1) << (p % 64));
}

uint8_t* BatchPool::TryTake(size_t bytes, size_t home) {
  std::lock_guard lock(mutex_);
  return TakeLocked(PagesFor(bytes), home);
}

uint8_t* BatchPool::Take(size_t bytes, size_t home) { return TakeWaiting(bytes, home, std::nullopt); }

uint8_t* BatchPool::TakeWithin(size_t bytes, std::chrono::microseconds wait, size_t home) {
  return TakeWaiting(bytes, home, wait);
}

uint8_t* BatchPool::TakeWaiting(size_t bytes, size_t home, std::optional<std::chrono::microseconds> wait) {
  const size_t pages = PagesFor(bytes);
  if (pages > kPages) return nullptr;
  std::unique_lock lock(mutex_);
  uint8_t* run = TakeLocked(pages, home);
  if (run) return run;
  const auto Took = [&] { return (run = TakeLocked(pages, home)) != nullptr; };
  ++waiting_;
  if (wait) {
    given_.wait_for(lock, *wait, Took);
  } else {
    given_.wait(lock, Took);
  }
  --waiting_;
  return run;
}

bool BatchPool::TryExtend(uint8_t* run, size_t bytes, size_t longer) {
  const size_t first = size_t(run - area_.get()) / kScanPoolPage;
  const size_t from = first + PagesFor(bytes), to = first + PagesFor(longer);
  if (to > kPages) return false;
  std::lock_guard lock(mutex_);
  for (size_t p = from; p < to; ++p)
    if ((used_[p / 64] >> (p % 64)) & 1) return false;
  MarkLocked(from, to - from);
  return true;
}

void BatchPool::Shrink(uint8_t* run, size_t bytes, size_t keep) {
  const size_t pages = PagesFor(bytes), kept = PagesFor(keep);
  if (!run || kept >= pages) return;
  {
    std::lock_guard lock(mutex_);
    FreeLocked(size_t(run - area_.get()) / kScanPoolPage + kept, pages - kept);
  }
  if (Wanted()) given_.notify_all();
}

void BatchPool::Give(uint8_t* run, size_t bytes) {
  if (!run) return;
  {
    std::lock_guard lock(mutex_);
    FreeLocked(size_t(run - area_.get()) / kScanPoolPage, PagesFor(bytes));
  }
  if (Wanted()) given_.notify_all();
}

size_t BatchPool::PagesTouched() const {
  std::lock_guard lock(mutex_);
  return touched_;
}

}  // namespace quarvel
