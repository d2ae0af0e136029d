#pragma once
// Checking many object files on several threads while their results still come out one
// at a time, in the order of the files, on the caller's thread.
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

// The scan of quarvel-cli and of the window's worker: checks the files that `next` names
// (each with VerifyObjectPath) on up to `jobs` threads, never more than DefaultScanJobs(),
// and hands each result to `take`, in order. With one job everything runs on the
// caller's thread and no thread is started. At most kScanSlotsPerJob results per thread
// wait for their turn, whatever the number of files (a slot is one CheckedFile, about
// 1 KB); each thread keeps its own working buffers (VerifyObjectFile tells how much), so
// the scan's memory is bounded by the machine's threads, not by the number asked for nor
// by any file. The slots let the other threads run on past a large file at the head of
// the line. Returns once the last result is taken (or `take` said stop) and every started
// thread has ended.
constexpr size_t kScanSlotsPerJob = 64;
void CheckFilesInOrder(size_t jobs, const VerifyOptions& options, const NextScanPath& next,
                       const TakeCheckedFile& take);

}  // namespace quarvel
