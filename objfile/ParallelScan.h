#pragma once
// Checking many object files on several threads while their results still come out one
// at a time, in the order of the files, on the caller's thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <optional>

#include "objfile/BatchPool.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"

namespace quarvel {

// One checked file.
struct CheckedFile {
  std::string path;       // the full path, whatever its length
  ObjectEntry entry;      // as VerifyObjectPath left it: path set when it fits
  VerifyOutcome outcome;  // VerifyObjectPath's answer
  // The object header the check read (once it read one): what a later look at the file's
  // stored header would find, without opening the file again.
  std::optional<ObjectHeader> storedHeader;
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
// Each thread reads a file, decodes it into a run of the shared pool, walks and sums the
// data while it is in the cache, and puts it into the scan's one batch of files that wait
// for their MD5 digests; once the batch holds kScanBatchFiles files or half the pool's
// bytes, or a thread waits for the pool (or found no run free for its next file's data),
// or the caller waits for a file that may be in it, or it has been open for kScanBatchWait
// (so that results keep coming when files are read slowly), a thread takes every file of
// it, whichever thread checked it, computes their digests at once (Md5Many, several
// messages side by side in vector lanes), asks the catalogue where it must, and the
// results are ready together.
//
// Memory: whatever `jobs` says,
//   kScanPoolBytes (40 MiB)       one pool for every thread of every scan, set aside at
//                                 the first scan and kept: the decoded data of the files
//                                 waiting for their batch's digests, and the bytes of a
//                                 file longer than kFirstFileRead, over which its data is
//                                 then made (a chunk is read whole up to the longest a
//                                 run-length encoding can decode; only an Uncompressed
//                                 chunk can be longer, and it is read 1 MiB at a time and
//                                 hashed on its own); a thread that finds no room waits
//                                 for it,
//   kScanSlots results            in flight or waiting for their turn (a slot is one
//                                 CheckedFile, about 1.4 KB with its path: 2.8 MiB),
// and per checking thread, whatever the files, its first read of a file (kFirstFileRead,
// 256 KiB) and its stack. Two things take more, touched only as far as they are written:
// the run-length pass of a RleRepeat chunk (up to 8 MiB per thread, which RCT2's own image
// data never needs), and a file's data when the pool stays full for a while the thread
// holds that file's bytes in it (up to 16 MiB, made for that file and given back once it
// is checked; the data is then hashed at once; a scan of 5,206 real objects needs it for
// none or one file on 15 threads). The
// threads never outnumber the processors, whatever `jobs` says. The slots let the other
// threads run on past a large file or a batch at the head of the line. Returns once the
// last result is taken (or `take` said stop) and every started thread has ended.
constexpr size_t kScanBatchFiles = 512;
constexpr std::chrono::milliseconds kScanBatchWait{100};
constexpr size_t kScanSlots = 2048;
void CheckFilesInOrder(size_t jobs, const VerifyOptions& options, const NextScanPath& next,
                       const TakeCheckedFile& take, OtherFormatCheck other = nullptr);

}  // namespace quarvel
