#pragma once
// The folder scan worker: at most one thread at a time checks the object files of one
// folder and hands every result that is to be listed to the main window through its
// mailbox (a posted event or message), followed by one end. The worker never touches a
// window or the list.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "objfile/Verify.h"

namespace quarvel {

// 0 while no worker runs; otherwise the running worker's thread identifier. A start
// claims it (with kScanWorkerClaimed) before the thread exists, so two starts can never
// both succeed; the worker then stores its own identifier, and 0 as its last act.
extern std::atomic<uint32_t> ScanWorkerThreadId;
constexpr uint32_t kScanWorkerClaimed = 0xFFFFFFFFu;

bool IsScanWorkerRunning();

// How a front end has a worker's results delivered on its window thread: each call
// queues one delivery (Qt: a posted event; Win32: a posted message) and returns at once,
// without touching the window. The window thread then hands each delivery, in order, to
// ScanSession::OnResult or OnDone.
class ScanMailbox {
public:
  virtual ~ScanMailbox() = default;
  // One listed result: the scan's generation and a copy of the whole record.
  virtual void PostResult(int32_t generation, const ObjectEntry& entry) = 0;
  // The end of a scan, carrying its generation and the number of files it checked.
  virtual void PostDone(int32_t generation, uint32_t checkedFiles) = 0;
};

// The road from a worker to its window. The window creates one and keeps it for its
// whole life; each worker holds a share of it.
//
// At most kMaxInFlight results are posted and not yet taken by the window: a worker that
// finds the road full waits (without a time limit) until the window takes one or closes
// the road. A closed road takes nothing more, so a worker never posts to a window that
// is gone.
class ScanChannel {
public:
  static constexpr int kMaxInFlight = 256;

  explicit ScanChannel(ScanMailbox* mailbox);
  ScanChannel(const ScanChannel&) = delete;
  ScanChannel& operator=(const ScanChannel&) = delete;

  // Window side. Close is called before the receiver goes away; it wakes a waiting worker.
  void Close();
  // The window has taken one posted result (whatever its generation).
  void ResultTaken();

  // Worker side. PostResult waits for room and returns false when the road is closed.
  bool IsOpen() const;
  bool PostResult(int32_t generation, const ObjectEntry& entry);
  void PostDone(int32_t generation, uint32_t checkedFiles);

  int InFlight() const;

private:
  mutable std::mutex mutex_;
  std::condition_variable room_;
  ScanMailbox* mailbox_;
  bool open_ = true;
  int inFlight_ = 0;
};

// Where the entries of a scan go.
class ScanSink {
public:
  virtual ~ScanSink() = default;
  // Asked before each file: false ends the scan early.
  virtual bool Wanted() = 0;
  // One entry that is to be listed; false ends the scan early.
  virtual bool Deliver(const ObjectEntry& entry) = 0;
};

// Checks every object file of `folder` (the files OpenRCT2 takes as objects, by their
// names: kObjectFilePatterns), and with options.subfolders those of every folder below
// it (FolderWalk), with `options` in the order the walk gives them, and delivers each
// entry that is to be listed, in that order. A .parkobj or .json file is checked as
// OpenRCT2's own object (CheckOpenRct2ScanFile), any other as a DAT file. Files that
// cannot be opened for reading, files the check refuses and JSON files that are no
// objects are skipped without a word. The files are checked on several threads
// (CheckFilesInOrder, the scan of quarvel-cli too), and the entries still reach the sink
// one at a time, on the calling thread, in order. Returns the number of files checked:
// every file the scan came to, listed or not (also one that could not be opened).
uint32_t ProduceFolderEntries(const char* folder, const VerifyOptions& options, ScanSink& sink);

// What a worker is started with; the worker keeps its own copy.
struct ScanRequest {
  std::shared_ptr<ScanChannel> channel;
  int32_t generation = 0;
  std::string folder;
  VerifyOptions options;
};

// Starts a worker for the request unless one runs (false). Also false when no thread
// can be created. Never waits for the thread.
bool StartScanWorker(int32_t generation, std::shared_ptr<ScanChannel> channel, const char* folder,
                     const VerifyOptions& options);

// The worker's body: the entries of the folder through the channel, then the end;
// it ends at once, posting nothing more, when the channel is closed.
void ScanWorkerThread(ScanRequest request);

}  // namespace quarvel
