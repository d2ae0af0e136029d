#pragma once
// The checks of one thread of a scan, gathered into batches so that the MD5 digests of
// several files' decoded data are computed at once (Md5Many), while the data is still in
// memory: each file is read, decoded into the batch's area, walked and summed right away
// (the data still in the cache), and the batch's digests and the catalogue comparisons
// that need them follow together. Used by ParallelScan.cpp only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "objfile/ObjectFile.h"
#include "objfile/ParallelScan.h"
#include "objfile/VerifySteps.h"

namespace quarvel {

class CheckBatch final : public DecodeTarget {
public:
  // Gets the files of a batch once each is complete, in the order they were added.
  using Finished = std::function<void(std::span<CheckedFile* const> files)>;

  // `other` (may be null) checks the files of other formats that it takes, in Add.
  CheckBatch(const VerifyOptions& options, Finished finished, OtherFormatCheck other = nullptr);
  ~CheckBatch();
  CheckBatch(const CheckBatch&) = delete;
  CheckBatch& operator=(const CheckBatch&) = delete;

  // Checks the file that `file.path` names, all but its digest; the entry is complete
  // once the batch is finished. When the area cannot take the file's decoded data, the
  // files before it are finished first.
  void Add(CheckedFile& file);
  // Computes the digests of the files added so far, completes their entries and hands
  // them to `finished`; the batch is empty again.
  void Finish();

  bool Empty() const { return files_.empty(); }
  // Holds kScanBatchFiles files, or has been open for kScanBatchWait: files that come
  // slowly (from a slow disk, say) are not held back for long.
  bool Due() const;

  // DecodeTarget: the room after the data already held, once the files before are
  // finished when it is not enough.
  uint8_t* Room(size_t most) override;

private:
  const VerifyOptions options_;
  const Finished finished_;
  const OtherFormatCheck other_;
  std::unique_ptr<uint8_t[]> area_;  // kScanBatchBytes and the decoder's slack, made on first use
                                     // or kept from the thread's last batch
  size_t used_ = 0;
  std::chrono::steady_clock::time_point opened_;  // when the first file came
  std::vector<CheckedFile*> files_;
  std::vector<DigestToCome> rests_;
  // Md5Many's lists, kept to spare allocations.
  std::vector<std::span<const uint8_t>> messages_;
  std::vector<Md5Digest> digests_;
};

}  // namespace quarvel
