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
  size_t notObjects = 0;  // of the unlisted: JSON files that are no objects

  // A listed file has the status Error, or a file is not listed for any reason but
  // --custom or being a JSON file that is no object.
  bool ProblemsFound() const { return error > 0 || unlisted > leftOut + notObjects; }
};

ScanSummary SummarizeScan(const std::vector<CheckedFile>& files);
// "12 files seen, 10 listed (7 Ok, 2 Warning, 1 Error), 2 not listed"
std::string ScanSummaryText(const ScanSummary& summary);

// "Error", "Warning", "Ok"; "?" for any other value.
const char* StatusText(int32_t status);
// Eight upper-case hexadecimal digits.
std::string ChecksumText(uint32_t checksum);

// "dat", "parkobj" or "json": an entry's format as the outputs name it.
const char* ObjectFormatText(int32_t format);

// The table: Status, Source, File, Name, Type, Size, MD5 Hash, Details; with `all` a list
// of the files not listed and their reasons; then the summary line. Texts are shown by
// VisibleText, and the columns are as wide as the characters they show. File is the file
// name, or its path below its tree where the name alone is ambiguous (ShownFileNames
// over `trees`, the folders checked with their subfolders); Name is a DAT file's name,
// an OpenRCT2 object's identifier.
void WriteScanTable(std::ostream& out, const std::vector<CheckedFile>& files, bool all,
                    const std::vector<std::string>& trees = {});

// The column names of the tab-separated form, in order.
extern const char* const kTsvColumns[];
extern const size_t kTsvColumnCount;

// A header line, then one line per listed file (listed = 1, every field; a field that does
// not apply to the row's format empty); with `all` then one line per file not listed
// (listed = 0, path, details = the reason, the other columns empty).
void WriteScanTsv(std::ostream& out, const std::vector<CheckedFile>& files, bool all);

// {"rows": [ {every field}... ], "unlisted": [ {"path", "message"}... ] (with `all`),
//  "summary": {"seen", "listed", "ok", "warning", "error", "unlisted"}}; a field that
// does not apply to the row's format is null.
void WriteScanJson(std::ostream& out, const std::vector<CheckedFile>& files, bool all);

}  // namespace quarvel
