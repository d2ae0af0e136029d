#pragma once
// The checks of a scan's threads, gathered into batches so that the MD5 digests of
// several files' decoded data are computed at once (Md5Many), while the data is still in
// memory: each file is read, decoded into a run of the shared pool (BatchPool), walked and
// summed right away (the data still in the cache), and put into the scan's one batch of
// files waiting for their digests; a thread that finishes the batch takes every file in
// it, whichever thread checked it, so that long messages of several threads share the
// lanes. Used by ParallelScan.cpp only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "objfile/ObjectFile.h"
#include "objfile/ParallelScan.h"
#include "objfile/VerifySteps.h"

namespace quarvel {

class BatchPool;

// The files of a scan that wait for their digests, shared by its threads.
class PendingChecks {
public:
  PendingChecks() = default;
  ~PendingChecks();  // after every thread that added to it has ended
  PendingChecks(const PendingChecks&) = delete;
  PendingChecks& operator=(const PendingChecks&) = delete;

  struct Run {
    uint8_t* at = nullptr;
    size_t bytes = 0;
  };

private:
  friend class CheckBatch;
  std::mutex mutex_;
  std::vector<CheckedFile*> files_;
  std::vector<DigestToCome> rests_;
  std::vector<Run> runs_;  // the pool's runs holding the files' data
  size_t held_ = 0;        // decoded bytes of the files
  std::chrono::steady_clock::time_point opened_;  // when the first file came
};

// One thread's part of a scan's checks.
class CheckBatch final : public BatchTarget {
public:
  // Gets the files of a finished batch once each is complete, in the order they were
  // added.
  using Finished = std::function<void(std::span<CheckedFile* const> files)>;

  // `due`: the decoded bytes after which the batch is due. `home`: where its runs are
  // looked for first in the pool (BatchPool::TryTake). `other` (may be null) checks the
  // files of other formats that it takes, in Add.
  CheckBatch(const VerifyOptions& options, PendingChecks& pending, Finished finished, size_t due,
             size_t home = 0, OtherFormatCheck other = nullptr);
  ~CheckBatch();
  CheckBatch(const CheckBatch&) = delete;
  CheckBatch& operator=(const CheckBatch&) = delete;

  // Checks the file that `file.path` names, all but its digest; the entry is complete
  // once the batch is finished. When the pool cannot take the file's data, the files
  // before it are finished first.
  void Add(CheckedFile& file);
  // Takes every file of the scan's batch, computes their digests, completes their
  // entries and hands them to `finished`; their runs are given back.
  void Finish();

  bool Empty();
  // The batch holds kScanBatchFiles files or its `due` bytes, has been open for
  // kScanBatchWait (files that come slowly, from a slow disk, say, are not held back for
  // long), or another thread waits for the pool: as it stood when the last file was added.
  bool Due() const { return due_now_; }

  // BatchTarget: runs of the pool, taken once the files before are finished when the
  // pool has none free.
  uint8_t* Room(size_t least, size_t most, size_t& given) override;
  uint8_t* ChunkRoom(size_t bytes, size_t likely) override;

private:
  using Run = PendingChecks::Run;
  // A run of `bytes`: from the pool, once the batch is finished when it has none free,
  // waiting for one only when this thread holds none; null when it would have to wait.
  uint8_t* TakeRun(size_t bytes, bool mayWait);
  void GiveRun(Run& run);
  // Makes `run` long enough for `least` bytes of data in place; false when the pages
  // after it are taken.
  bool Lengthen(Run& run, size_t least);
  // The current file's data in a room of its own when the pool had no room for it.
  uint8_t* OwnRoom(size_t bytes);
  // The file that was just checked: its data kept in the batch, or hashed at once.
  void Keep(CheckedFile& file, DigestToCome& rest);
  bool DueLocked() const;  // with pending_'s lock held

  BatchPool& pool_;
  const size_t home_;
  const VerifyOptions options_;
  PendingChecks& pending_;
  const Finished finished_;
  const size_t due_;
  const OtherFormatCheck other_;
  // The files this thread took from the batch to finish.
  std::vector<CheckedFile*> files_;
  std::vector<DigestToCome> rests_;
  std::vector<Run> runs_;
  Run data_;               // the current file's decoded data, in a run of its own
  Run chunk_;              // the current file's bytes, after `front_` bytes; its data is
                           // made from the run's start on, over the bytes decoded
  Run earlier_;            // the current file's first room, when it asked for a second
                           // (no bytes of its own when it was the front of chunk_)
  size_t front_ = 0;
  size_t offset_ = 0;  // where the current file's data starts in its run
  bool dataInChunk_ = false;  // the current file's data is in the front of chunk_
  bool own_ = false;          // the current file's data is in a room of its own
  std::unique_ptr<uint8_t[]> ownRoom_, ownEarlier_;  // such rooms, while the file is checked
  bool due_now_ = false;      // Due() as the last Add left it
  // Md5Many's lists, kept to spare allocations.
  std::vector<std::span<const uint8_t>> messages_;
  std::vector<Md5Digest> digests_;
};

}  // namespace quarvel
