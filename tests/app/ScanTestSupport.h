#pragma once
// A mailbox that keeps what workers post until the test, as the window thread, hands it
// on.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kit/SmallObjects.h"
#include "app/ScanWorker.h"

using namespace quarvel;

class QueueMailbox final : public ScanMailbox {
public:
  struct Delivery {
    bool done;
    int32_t generation;
    ObjectEntry entry;
    uint32_t checkedFiles;  // with the end
  };

  void PostResult(int32_t generation, const ObjectEntry& entry) override;
  void PostDone(int32_t generation, uint32_t checkedFiles) override;

  // Hands every delivery waiting now to `take`, in order, on the calling thread.
  // Returns how many there were.
  size_t HandOn(const std::function<void(const Delivery&)>& take);
  size_t Waiting() const;

private:
  mutable std::mutex mutex_;
  std::deque<Delivery> waiting_;
};

// Hands deliveries on until `done` holds or the limit passes; true when it holds. The
// limit only keeps a broken test from hanging.
bool HandOnUntil(QueueMailbox& mailbox, const std::function<void(const QueueMailbox::Delivery&)>& take,
                 const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
// Waits, handing nothing on, until `done` holds (true) or the limit passes (false).
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
// Waits until no worker runs.
bool WaitForNoWorker();
