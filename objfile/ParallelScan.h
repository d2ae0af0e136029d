#pragma once
// Checking many object files on several threads while their results still come out one
// at a time, in the order of the files, on the caller's thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "objfile/Verify.h"

namespace quarvel {

// One checked file.
struct CheckedFile {
  std::string path;       // the full path, whatever its length
  ObjectEntry entry;      // as VerifyObjectPath left it: path set when it fits
  VerifyOutcome outcome;  // VerifyObjectPath's answer
  bool Listed() const { return outcome == VerifyOutcome::Listed; }
};

// As many threads as the machine runs at once; at least 1.
size_t DefaultScanJobs();

// Gives the full path of the next file to check into `path`; false when there are no
// more. Called on the caller's thread only.
using NextScanPath = std::function<bool(std::string& path)>;
// Takes the result of one file; false ends the scan: nothing more is asked for or handed
// over. Called on the caller's thread only, in the order in which `next` gave the paths.
using TakeCheckedFile = std::function<bool(const CheckedFile& file)>;

// The check of the files that are no RCT2 object files (OpenRCT2's own, told by their
// names), run on the scan's threads in place of VerifyObjectPath: true when it took the
// file, whose entry and outcome it then filled completely; false leaves the file to
// VerifyObjectPath. Safe to call from several threads at once.
using OtherFormatCheck = bool (*)(CheckedFile& file, const VerifyOptions& options);

// The scan of quarvel-cli and of the window's worker: checks the files that `next` names
// on up to `jobs` threads, never more than DefaultScanJobs(), and hands each result to
// `take`, in order; each entry is exactly what VerifyObjectPath gives for its path, or
// `other` for a file it takes. With
// one job everything runs on the caller's thread and no thread is started.
//
// Each thread checks its files in batches: it reads a file, decodes it into the batch's
// area, walks and sums the data while it is in the cache, and goes on with the next one;
// once the batch holds kScanBatchFiles files, or the area cannot take the next file's
// data, or no file waits to be claimed, or the batch has been open for kScanBatchWait
// (so that results keep coming when files are read slowly), the MD5 digests of all the
// batch's data are computed at once (Md5Many, several messages side by side in vector
// lanes), the catalogue is asked where it must be, and the batch's results are ready
// together.
//
// Memory: per thread, at most
//   kScanBatchBytes (32 MiB)      the batch's decoded data,
//   16 MiB                        the file being read (a chunk is read whole up to the
//                                 longest a run-length encoding can decode; only an
//                                 Uncompressed chunk can be longer, and it is read 1 MiB
//                                 at a time and hashed on its own),
//   8 MiB                         the run-length pass of a RleRepeat chunk,
//   kScanSlotsPerJob results      in flight or waiting for their turn (a slot is one
//                                 CheckedFile, about 1 KB with its path: 1 MiB),
// about 57 MiB in all, whatever the files (the decoder's second working area, which the
// check of a single file uses, is never taken by a scan); and the threads never
// outnumber the processors, whatever `jobs` says. The slots let the other threads run on past a large
// file or a batch at the head of the line. Returns once the last result is taken (or
// `take` said stop) and every started thread has ended.
constexpr size_t kScanBatchFiles = 512;
constexpr std::chrono::milliseconds kScanBatchWait{100};
constexpr size_t kScanBatchBytes = size_t(32) << 20;
constexpr size_t kScanSlotsPerJob = 2 * kScanBatchFiles;
void CheckFilesInOrder(size_t jobs, const VerifyOptions& options, const NextScanPath& next,
                       const TakeCheckedFile& take, OtherFormatCheck other = nullptr);

}  // namespace quarvel
