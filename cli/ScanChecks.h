#pragma once
// The checks of quarvel-cli scan: every file checked, the results in the order of the
// files, and why each file that is not listed is not.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "objfile/ParallelScan.h"

namespace quarvel {

// Called after each checked file with the number checked so far and the total.
using ScanProgress = std::function<void(size_t checked, size_t total)>;

// Checks every file on `jobs` threads (0: one per processor), a .parkobj or .json file as
// OpenRCT2's own object (CheckOpenRct2ScanFile); the results stand in the order of
// `files` and are the same whatever the number of threads. `progress` is called
// on the calling thread, in that order.
std::vector<CheckedFile> CheckScanFiles(const std::vector<std::string>& files, const VerifyOptions& options,
                                        const ScanProgress& progress = {}, size_t jobs = 0);

// Why a file is not listed: the check's own message, or for the files it never checked:
inline constexpr char kCannotOpen[] = "Cannot be opened.";
inline constexpr char kLeftOutByCustom[] = "Left out by --custom (a game or expansion object).";
inline constexpr char kPathTooLong[] = "Path too long: 260 bytes or more.";
std::string NotListedReason(const CheckedFile& file);

}  // namespace quarvel
