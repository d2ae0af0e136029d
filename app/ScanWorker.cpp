#include "app/ScanWorker.h"

#include <system_error>
#include <thread>

#include "objfile/ParallelScan.h"
#include "openrct2/ObjectFiles.h"
#include "platform/FolderWalk.h"
#include "platform/ThreadId.h"

namespace quarvel {

std::atomic<uint32_t> ScanWorkerThreadId{0};

namespace {

uint32_t CurrentThreadNumber() {
  const uint32_t id = CurrentThreadId();
  // 0 and the claim value mean something else; no real thread gets them here.
  return (id == 0 || id == kScanWorkerClaimed) ? 1 : id;
}

// Delivers through the channel to the window.
class ChannelSink final : public ScanSink {
public:
  ChannelSink(ScanChannel& channel, int32_t generation) : channel_(channel), generation_(generation) {}
  bool Wanted() override { return channel_.IsOpen(); }
  bool Deliver(const ObjectEntry& entry) override { return channel_.PostResult(generation_, entry); }

private:
  ScanChannel& channel_;
  int32_t generation_;
};

}  // namespace

bool IsScanWorkerRunning() { return ScanWorkerThreadId.load() != 0; }

ScanChannel::ScanChannel(ScanMailbox* mailbox) : mailbox_(mailbox) {}

void ScanChannel::Close() {
  {
    std::lock_guard lock(mutex_);
    open_ = false;
    mailbox_ = nullptr;
  }
  room_.notify_all();
}

void ScanChannel::ResultTaken() {
  {
    std::lock_guard lock(mutex_);
    if (inFlight_ > 0) --inFlight_;
  }
  room_.notify_all();
}

bool ScanChannel::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int ScanChannel::InFlight() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

bool ScanChannel::PostResult(int32_t generation, const ObjectEntry& entry) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return !open_ || inFlight_ < kMaxInFlight; });
  if (!open_) return false;
  ++inFlight_;
  // Posted under the lock: Close cannot complete (and the mailbox cannot go) meanwhile.
  mailbox_->PostResult(generation, entry);
  return true;
}

void ScanChannel::PostDone(int32_t generation, uint32_t checkedFiles) {
  std::lock_guard lock(mutex_);
  if (!open_) return;
  mailbox_->PostDone(generation, checkedFiles);
}

uint32_t ProduceFolderEntries(const char* folder, const VerifyOptions& options, ScanSink& sink) {
  FolderWalk search;
  if (!search.First(folder, ObjectFilePatterns(), options.subfolders)) return 0;
  bool more = true;
  uint32_t checked = 0;
  CheckFilesInOrder(
      DefaultScanJobs(), options,
      [&](std::string& path) {
        if (!more || !sink.Wanted()) return false;
        path = search.Path();
        more = search.Next();
        return true;
      },
      [&](const CheckedFile& file) {
        ++checked;
        return !file.Listed() || sink.Deliver(file.entry);
      },
      CheckOpenRct2ScanFile);
  return checked;
}

bool StartScanWorker(int32_t generation, std::shared_ptr<ScanChannel> channel, const char* folder,
                     const VerifyOptions& options) {
  uint32_t expected = 0;
  if (!ScanWorkerThreadId.compare_exchange_strong(expected, kScanWorkerClaimed)) return false;
  ScanRequest request;
  request.channel = std::move(channel);
  request.generation = generation;
  request.folder = folder != nullptr ? folder : "";
  request.options = options;
  try {
    std::thread(ScanWorkerThread, std::move(request)).detach();
  } catch (const std::system_error&) {
    ScanWorkerThreadId.store(0);
    return false;
  }
  return true;
}

void ScanWorkerThread(ScanRequest request) {
  ScanWorkerThreadId.exchange(CurrentThreadNumber());
  {
    ChannelSink sink(*request.channel, request.generation);
    const uint32_t checked = ProduceFolderEntries(request.folder.c_str(), request.options, sink);
    request.channel->PostDone(request.generation, checked);
  }
  request.channel.reset();
  ScanWorkerThreadId.exchange(0);
}

}  // namespace quarvel
