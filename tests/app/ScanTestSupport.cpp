/*
 * Posts from workers are queued under a mutex and reach the test's callback on the thread that
 * calls HandOn, while the waiting helpers poll a condition against a steady-clock deadline.
 */
#include "ScanTestSupport.h"

#include <thread>

using namespace quarvel;

void QueueMailbox::PostResult(int32_t generation, const ObjectEntry& entry) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({false, generation, entry, 0});
}

void QueueMailbox::PostDone(int32_t generation, uint32_t checkedFiles) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({true, generation, ObjectEntry{}, checkedFiles});
}

size_t QueueMailbox::HandOn(const std::function<void(const Delivery&)>& take) {
  std::deque<Delivery> now;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue, so `take` runs without the lock and may itself cause a post
    // without deadlock; that post waits for the next call.
    now.swap(waiting_);
  }
  for (const Delivery& delivery : now) take(delivery);
  return now.size();
}

size_t QueueMailbox::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

bool HandOnUntil(QueueMailbox& mailbox, const std::function<void(const QueueMailbox::Delivery&)>& take,
                 const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Sleeps only when nothing was waiting; `done` is checked between batches, not between
    // deliveries.
    if (mailbox.HandOn(take) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool WaitForNoWorker() {
  // Gives false if a worker still runs after the default 30 seconds.
  return WaitUntil([] { return !IsScanWorkerRunning(); });
}
