// The pool of the scan's batches: runs from the lowest free pages (or from a thread's
// home), ends given back, no run while none is free, and a waiting thread served once
// another gives back.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "objfile/BatchPool.h"

using namespace quarvel;

namespace {

constexpr size_t kPage = kScanPoolPage;

TEST(BatchPool, HandsOutRunsFromTheLowestFreePagesAndTakesBackTheirEnds) {
  BatchPool& pool = BatchPool::Shared();
  uint8_t* a = pool.TryTake(3 * kPage);
  uint8_t* b = pool.TryTake(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b, a + 3 * kPage);  // one page for a single byte, right after the first run
  // The end of the first run goes back, and the next run of that size takes its place.
  pool.Shrink(a, 3 * kPage, kPage + 1);
  uint8_t* c = pool.TryTake(kPage);
  EXPECT_EQ(c, a + 2 * kPage);
  // A run from a home begins there; past it, from the first page again.
  uint8_t* d = pool.TryTake(kPage, BatchPool::kPages / 2);
  EXPECT_EQ(d, a + BatchPool::kPages / 2 * kPage);
  uint8_t* whole = pool.TryTake(kScanPoolBytes);
  EXPECT_EQ(whole, nullptr);  // not while others are out
  EXPECT_EQ(pool.TryTake(kScanPoolBytes + 1), nullptr);
  for (auto [run, bytes] : {std::pair{a, 2 * kPage}, {b, size_t(1)}, {c, kPage}, {d, kPage}}) pool.Give(run, bytes);
  whole = pool.TryTake(kScanPoolBytes);
  EXPECT_EQ(whole, a);
  EXPECT_EQ(pool.TryTake(1), nullptr);
  pool.Give(whole, kScanPoolBytes);
  EXPECT_LE(pool.PagesTouched(), BatchPool::kPages);
}

TEST(BatchPool, AThreadThatWaitsGetsItsRunOnceAnotherGivesBack) {
  BatchPool& pool = BatchPool::Shared();
  uint8_t* all = pool.TryTake(kScanPoolBytes);
  ASSERT_NE(all, nullptr);
  uint8_t* got = nullptr;
  std::thread waiter([&] { got = pool.Take(4 * kPage); });
  while (!pool.Wanted()) std::this_thread::yield();
  EXPECT_EQ(pool.TakeWithin(kPage, std::chrono::microseconds(100)), nullptr);
  pool.Shrink(all, kScanPoolBytes, kScanPoolBytes - 4 * kPage);
  waiter.join();
  EXPECT_EQ(got, all + kScanPoolBytes - 4 * kPage);
  EXPECT_FALSE(pool.Wanted());
  pool.Give(got, 4 * kPage);
  pool.Give(all, kScanPoolBytes - 4 * kPage);
}

}  // namespace
