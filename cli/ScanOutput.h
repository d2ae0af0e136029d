#pragma once
// The three forms of a scan's result: an aligned table for people, tab-separated values
// and JSON for programs. Rows come in the order given (the scan gives path order).
//
// Object texts (name, text, details) are 8-bit Windows-1252 in the file; every form
// writes them as UTF-8. Paths are written as the file system gave them, but for the
// escapes of OutputText.h (the table and TSV) and U+FFFD for bytes that are not UTF-8
// (JSON).
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "objfile/ParallelScan.h"

namespace quarvel {

struct ScanSummary {
  size_t seen = 0;      // files checked
  size_t listed = 0;
  size_t ok = 0, warning = 0, error = 0;  // listed files by status
  size_t unlisted = 0;
  size_t leftOut = 0;   // of the unlisted: left out by --custom

  // A listed file has the status Error, or a file is not listed for any reason but --custom.
  bool ProblemsFound() const { return error > 0 || unlisted > leftOut; }
};

ScanSummary SummarizeScan(const std::vector<CheckedFile>& files);
// "12 files seen, 10 listed (7 Ok, 2 Warning, 1 Error), 2 not listed"
std::string ScanSummaryText(const ScanSummary& summary);

// "Error", "Warning", "Ok"; "?" for any other value.
const char* StatusText(int32_t status);
// Eight upper-case hexadecimal digits.
std::string ChecksumText(uint32_t checksum);

// The table: Status, Source, File, Name, Type, Size, MD5 Hash, Details; with `all` a list
// of the files not listed and their reasons; then the summary line. Texts are shown by
// VisibleText, and the columns are as wide as the characters they show.
void WriteScanTable(std::ostream& out, const std::vector<CheckedFile>& files, bool all);

// The column names of the tab-separated form, in order.
extern const char* const kTsvColumns[];
extern const size_t kTsvColumnCount;

// A header line, then one line per listed file (listed = 1, every field); with `all`
// then one line per file not listed (listed = 0, path, details = the reason, the other
// columns empty).
void WriteScanTsv(std::ostream& out, const std::vector<CheckedFile>& files, bool all);

// {"rows": [ {every field}... ], "unlisted": [ {"path", "message"}... ] (with `all`),
//  "summary": {"seen", "listed", "ok", "warning", "error", "unlisted"}}
void WriteScanJson(std::ostream& out, const std::vector<CheckedFile>& files, bool all);

}  // namespace quarvel
