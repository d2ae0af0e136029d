#pragma once
// Checking many object files on several threads while their results still come out one
// at a time, in the order of the files, on the caller's thread.
#include <cstddef>
#include <functional>

#include "objfile/Verify.h"

namespace quarvel {

// One checked file.
struct CheckedFile {
  ObjectEntry entry;  // path always set; the rest as VerifyObjectFile left it
  bool opened;        // false: the file could not be opened without sharing
  bool listed;        // VerifyObjectFile's answer: the entry is complete and to be listed
};

// As many threads as the machine runs at once; at least 1.
size_t DefaultScanJobs();

// Opens `entry.path` without sharing and checks it into `out` (entry, opened, listed).
// `out.entry` must be zeroed but for its path.
void CheckOneFile(const VerifyOptions& options, CheckedFile& out);

// Gives the full path of the next file to check into `path` (zero-terminated, as the
// entry keeps it); false when there are no more. Called on the caller's thread only.
using NextScanPath = std::function<bool(char (&path)[sizeof ObjectEntry::path])>;
// Takes the result of one file; false ends the scan: nothing more is asked for or handed
// over. Called on the caller's thread only, in the order in which `next` gave the paths.
using TakeCheckedFile = std::function<bool(const CheckedFile& file)>;

// Checks the files that `next` names on `jobs` threads and hands each result to `take`,
// in order. With `jobs` 1 (or 0) everything runs on the caller's thread and no thread is
// started. At most kScanSlotsPerJob results per thread wait for their turn, whatever the
// number of files (a slot is one CheckedFile, under 1 KB); each thread keeps its own
// working buffers. The slots let the other threads run on past a large file at the head
// of the line. Returns once the last result is taken (or `take` said stop) and every
// started thread has ended.
constexpr size_t kScanSlotsPerJob = 64;
void CheckFilesInOrder(size_t jobs, const VerifyOptions& options, const NextScanPath& next,
                       const TakeCheckedFile& take);

}  // namespace quarvel
