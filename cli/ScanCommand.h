#pragma once
// quarvel-cli scan: which files a scan checks, the check of each, and the whole command.
//
// A scan first checks every file and only then writes anything, in path order. Each file
// is checked on its own into its own ScanFile, so the checks may run in any order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "objfile/Verify.h"

namespace quarvel {

enum class ScanFormat { Table, Tsv, Json };

struct ScanOptions {
  VerifyOptions verify;
  bool all = false;   // also report the files that are not listed
  bool help = false;  // --help was given: show the usage, check nothing
  ScanFormat format = ScanFormat::Table;
  size_t jobs = 0;    // --jobs N: threads that check files; 0 for one per core
  std::vector<std::string> paths;
};

// Reads the arguments that follow "scan". False on a usage error; `error` then says what
// is wrong in one line.
bool ParseScanArguments(const std::vector<std::string>& args, ScanOptions& options, std::string& error);

// A language number: decimal, or hexadecimal after "0x" or "0X", with an optional sign,
// the whole text a number within the signed 32-bit range.
bool ParseLanguage(const std::string& text, int32_t& value);

// The full paths of the files the PATHs name: a folder stands for its *.DAT matches (the
// folder search), anything else for itself, made absolute as text. Sorted by byte order,
// each path once. False when a PATH cannot be read (missing, unreadable folder, too
// long); `errors` then holds one line for each such PATH.
bool CollectScanFiles(const std::vector<std::string>& paths, std::vector<std::string>& files,
                      std::vector<std::string>& errors);

// One checked file.
struct ScanFile {
  ObjectEntry entry{};   // complete when listed; entry.path is always set
  bool listed = false;
  std::string refusal;   // why the file is not listed
};

// The refusal of a file that cannot be opened for reading without sharing.
inline constexpr char kCannotOpen[] = "Cannot be opened.";
// The refusal of a game or expansion object left out by --custom (the check gives none).
inline constexpr char kLeftOutByCustom[] = "Left out by --custom (a game or expansion object).";

// Checks one file (its full path, shorter than 260 bytes) into `out`.
void CheckScanFile(const std::string& path, const VerifyOptions& options, ScanFile& out);

// Called after each checked file with the number checked so far and the total.
using ScanProgress = std::function<void(size_t checked, size_t total)>;

// Checks every file on `jobs` threads (0: one per core); the results stand in the order
// of `files` and are the same whatever the number of threads. `progress` is called on
// the calling thread, in that order.
std::vector<ScanFile> CheckScanFiles(const std::vector<std::string>& files, const VerifyOptions& options,
                                     const ScanProgress& progress = {}, size_t jobs = 0);

// The usage text of "scan".
extern const char kScanUsage[];

// Runs "scan" with the arguments that follow it: writes the result to `out`, problems to
// `err` (and, when `err` is the process's stderr and a terminal, a progress line). Exit code 0 when no listed file has the status Error, 1 when one has, 2 on a
// usage error or a PATH that cannot be read.
int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarvel
