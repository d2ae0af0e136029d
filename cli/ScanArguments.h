#pragma once
// The arguments of quarvel-cli scan, its help text and its usage line, all from one option
// table.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "objfile/Verify.h"

namespace quarvel {

enum class ScanFormat { Table, Tsv, Json };

struct ScanOptions {
  VerifyOptions verify;
  bool all = false;   // also report the files that are not listed
  // --recursive is verify.subfolders: each folder PATH with the folders below it
  ScanFormat format = ScanFormat::Table;
  size_t jobs = 0;    // --jobs N: threads that check files; 0 for one per processor
  std::vector<std::string> paths;
};

// Reads the arguments that follow "scan" into `options` (ReadCommandArguments): nothing
// when the scan is to run, else the exit status after the help or a usage error.
std::optional<int> ReadScanArguments(const std::vector<std::string>& args, ScanOptions& options, std::ostream& out,
                                     std::ostream& err);

// "scan [--language N] ... PATH...", the command's line in the program's usage.
std::string ScanSynopsis();

}  // namespace quarvel
