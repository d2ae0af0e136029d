#pragma once
// The three forms of a scan's result: an aligned table for people, tab-separated values
// and JSON for programs. Rows come in the order given (the scan gives path order).
//
// Object texts (name, text, details) are 8-bit Windows-1252 in the file; every form
// writes them as UTF-8. Paths are written as the file system gave them.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ScanCommand.h"
#include "text/ObjectText.h"

namespace quarvel {

struct ScanSummary {
  size_t seen = 0;      // files checked
  size_t listed = 0;
  size_t ok = 0, warning = 0, error = 0;  // listed files by status
  size_t unlisted = 0;
};

ScanSummary SummarizeScan(const std::vector<ScanFile>& files);
// "12 files seen, 10 listed (7 Ok, 2 Warning, 1 Error), 2 not listed"
std::string ScanSummaryText(const ScanSummary& summary);

// "Error", "Warning", "Ok"; "?" for any other value.
const char* StatusText(int32_t status);
// Eight upper-case hexadecimal digits.
std::string ChecksumText(uint32_t checksum);

// Backslash, tab, line feed and carriage return as \\ \t \n \r.
std::string EscapeTsv(std::string_view text);

// The table: Status, Source, File, Name, Type, Size, MD5 Hash, Details; with `all` a list
// of the files not listed and their reasons; then the summary line. Control characters
// in texts are shown as '?'.
void WriteScanTable(std::ostream& out, const std::vector<ScanFile>& files, bool all);

// The column names of the tab-separated form, in order.
extern const char* const kTsvColumns[];
extern const size_t kTsvColumnCount;

// A header line, then one line per listed file (listed = 1, every field); with `all`
// then one line per file not listed (listed = 0, path, details = the reason, the other
// columns empty).
void WriteScanTsv(std::ostream& out, const std::vector<ScanFile>& files, bool all);

// {"rows": [ {every field}... ], "unlisted": [ {"path", "message"}... ] (with `all`),
//  "summary": {"seen", "listed", "ok", "warning", "error", "unlisted"}}
void WriteScanJson(std::ostream& out, const std::vector<ScanFile>& files, bool all);

}  // namespace quarvel
