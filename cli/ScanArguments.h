#pragma once
// The arguments of quarvel-cli scan and its help text, both from one option table.
#include <cstddef>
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
  size_t jobs = 0;    // --jobs N: threads that check files; 0 for one per processor
  std::vector<std::string> paths;
};

// Reads the arguments that follow "scan". False on a usage error; `error` then says what
// is wrong in one line.
bool ParseScanArguments(const std::vector<std::string>& args, ScanOptions& options, std::string& error);

// "scan [--language N] ... PATH...", the command's line in the program's usage.
std::string ScanSynopsis();
// The help text of "scan".
std::string ScanUsage();

}  // namespace quarvel
