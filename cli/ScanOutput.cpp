#include "cli/ScanOutput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

#include "text/Utility.h"
#include "cli/OutputText.h"
#include "text/ObjectText.h"
#include "cli/ScanChecks.h"
#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "park/NameClashes.h"
#include "platform/FolderSearch.h"

namespace quarvel {

namespace {

// An object text for people: UTF-8, control characters shown as escapes.
std::string DisplayText(std::string_view text) { return VisibleText(Windows1252ToUtf8(text)); }

std::string Md5TextOf(const ObjectEntry& entry) { return Md5Text(entry.md5).data(); }

// The table leaves out the final blank of the MD5 text: it would only widen the column.
std::string TrimmedMd5Text(const ObjectEntry& entry) {
  std::string text = Md5TextOf(entry);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A size grouped in threes as the window shows it; sizes beyond the int32 range that the
// window's formatter takes are grouped here.
std::string SizeText(uint32_t size) {
  if (size <= uint32_t(INT32_MAX)) return FormatNumber(int32_t(size));
  const std::string digits = std::to_string(size);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// Which of a row's fields apply to its format.
struct RowFields {
  bool dat;      // an RCT2 object file: its image directory; no identifier, version, authors
  bool datName;  // a DAT name and its checksum: every DAT file's, an OpenRCT2 object's when
                 // its originalId names one
};
RowFields FieldsOf(const ObjectEntry& e) {
  const bool dat = e.format == DatFormat;
  return {dat, dat || e.name[0] != '\0'};
}

}  // namespace

ScanSummary SummarizeScan(const std::vector<CheckedFile>& files) {
  ScanSummary summary;
  summary.seen = files.size();
  for (const CheckedFile& file : files) {
    if (!file.Listed()) {
      ++summary.unlisted;
      if (file.outcome == VerifyOutcome::LeftOut) ++summary.leftOut;
      if (file.outcome == VerifyOutcome::NotAnObject) ++summary.notObjects;
      continue;
    }
    ++summary.listed;
    if (file.entry.status == Error) ++summary.error;
    else if (file.entry.status == Warning) ++summary.warning;
    else ++summary.ok;
  }
  return summary;
}

std::string ScanSummaryText(const ScanSummary& s) {
  char text[200];
  std::snprintf(text, sizeof text, "%zu file%s seen, %zu listed (%zu Ok, %zu Warning, %zu Error), %zu not listed",
                s.seen, s.seen == 1 ? "" : "s", s.listed, s.ok, s.warning, s.error, s.unlisted);
  return text;
}

const char* StatusText(int32_t status) {
  switch (status) {
    case Error: return "Error";
    case Warning: return "Warning";
    case Ok: return "Ok";
    default: return "?";
  }
}

std::string ChecksumText(uint32_t checksum) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", unsigned(checksum));
  return text;
}

const char* ObjectFormatText(int32_t format) {
  switch (format) {
    case ParkObjFormat: return "parkobj";
    case JsonFormat: return "json";
    default: return "dat";
  }
}

void WriteScanTable(std::ostream& out, const std::vector<CheckedFile>& files, bool all,
                    const std::vector<std::string>& trees) {
  enum Column { Status, Source, File, Name, Type, Size, Md5, Details, ColumnCount };
  using Row = std::array<std::string, ColumnCount>;
  std::vector<const ObjectEntry*> listed;
  for (const CheckedFile& file : files)
    if (file.Listed()) listed.push_back(&file.entry);
  const std::vector<std::string> shownFiles = ShownFileNames(listed, trees);
  std::vector<Row> rows;
  rows.push_back({"Status", "Source", "File", "Name", "Type", "Size", "MD5 Hash", "Details"});
  for (size_t i = 0; i < listed.size(); ++i) {
    const ObjectEntry& e = *listed[i];
    rows.push_back({StatusText(e.status), ObjectSourceText(e.source), VisibleText(shownFiles[i]),
                    e.format == DatFormat ? DisplayText(e.name) : VisibleText(FieldView(e.identifier)),
                    EntryTypeText(e), SizeText(e.decodedSize), TrimmedMd5Text(e), DisplayText(e.details)});
  }

  if (rows.size() > 1) {
    std::array<size_t, ColumnCount> width{};
    for (const Row& row : rows)
      for (size_t c = 0; c < ColumnCount; ++c) width[c] = std::max(width[c], DisplayWidth(row[c]));
    for (const Row& row : rows) {
      std::string line;
      for (size_t c = 0; c < ColumnCount; ++c) {
        std::string pad(width[c] - DisplayWidth(row[c]), ' ');
        if (c == Size) line += pad + row[c];
        else if (c + 1 < ColumnCount) line += row[c] + pad;
        else line += row[c];
        if (c + 1 < ColumnCount) line += "  ";
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << '\n';
    }
  }

  if (all) {
    bool first = true;
    for (const CheckedFile& file : files) {
      if (file.Listed()) continue;
      if (first) out << (rows.size() > 1 ? "\n" : "") << "Not listed:\n";
      first = false;
      out << "  " << VisibleText(file.path) << ": " << DisplayText(NotListedReason(file)) << '\n';
    }
  }
  out << ScanSummaryText(SummarizeScan(files)) << '\n';
}

const char* const kTsvColumns[] = {
    "listed", "status", "statusText", "source", "sourceText", "type", "typeText", "checksum", "md5",
    "imageCount", "decodedSize", "fileSize", "imageDirectoryOffset", "path", "details", "name", "stringText",
    "format", "identifier", "version", "authors",
};
const size_t kTsvColumnCount = std::size(kTsvColumns);

void WriteScanTsv(std::ostream& out, const std::vector<CheckedFile>& files, bool all) {
  for (size_t c = 0; c < kTsvColumnCount; ++c) out << (c ? "\t" : "") << kTsvColumns[c];
  out << '\n';
  for (const CheckedFile& file : files) {
    if (!file.Listed()) continue;
    const ObjectEntry& e = file.entry;
    const RowFields f = FieldsOf(e);
    out << 1 << '\t' << e.status << '\t' << StatusText(e.status) << '\t' << e.source << '\t'
        << ObjectSourceText(e.source) << '\t' << e.type << '\t' << EntryTypeText(e) << '\t'
        << (f.datName ? ChecksumText(e.checksum) : "") << '\t' << Md5TextOf(e) << '\t' << e.imageCount << '\t'
        << e.decodedSize << '\t' << e.fileSize << '\t'
        << (f.dat ? std::to_string(e.imageDirectoryOffset) : "") << '\t' << EscapeTsv(e.path) << '\t'
        << EscapeTsv(Windows1252ToUtf8(e.details)) << '\t'
        << (f.datName ? EscapeTsv(Windows1252ToUtf8(e.name)) : "") << '\t'
        << EscapeTsv(Windows1252ToUtf8(e.stringText)) << '\t' << ObjectFormatText(e.format) << '\t'
        << (f.dat ? "" : EscapeTsv(FieldView(e.identifier))) << '\t'
        << (f.dat ? "" : EscapeTsv(FieldView(e.version))) << '\t' << (f.dat ? "" : EscapeTsv(FieldView(e.authors)))
        << '\n';
  }
  if (!all) return;
  for (const CheckedFile& file : files) {
    if (file.Listed()) continue;
    out << 0;
    for (size_t c = 1; c < kTsvColumnCount; ++c) {
      out << '\t';
      if (std::string_view(kTsvColumns[c]) == "path") out << EscapeTsv(file.path);
      else if (std::string_view(kTsvColumns[c]) == "details") out << EscapeTsv(Windows1252ToUtf8(NotListedReason(file)));
    }
    out << '\n';
  }
}

void WriteScanJson(std::ostream& out, const std::vector<CheckedFile>& files, bool all) {
  using nlohmann::ordered_json;
  ordered_json rows = ordered_json::array();
  ordered_json unlisted = ordered_json::array();
  for (const CheckedFile& file : files) {
    const ObjectEntry& e = file.entry;
    if (!file.Listed()) {
      unlisted.push_back({{"path", file.path}, {"message", Windows1252ToUtf8(NotListedReason(file))}});
      continue;
    }
    const RowFields f = FieldsOf(e);
    const auto Applying = [](bool applies, ordered_json value) { return applies ? value : ordered_json(nullptr); };
    rows.push_back({
        {"status", e.status},
        {"statusText", StatusText(e.status)},
        {"source", e.source},
        {"sourceText", ObjectSourceText(e.source)},
        {"type", e.type},
        {"typeText", EntryTypeText(e)},
        {"checksum", Applying(f.datName, ChecksumText(e.checksum))},
        {"md5", Md5TextOf(e)},
        {"imageCount", e.imageCount},
        {"decodedSize", e.decodedSize},
        {"fileSize", e.fileSize},
        {"imageDirectoryOffset", Applying(f.dat, e.imageDirectoryOffset)},
        {"path", std::string(e.path)},
        {"details", Windows1252ToUtf8(e.details)},
        {"name", Applying(f.datName, Windows1252ToUtf8(e.name))},
        {"stringText", Windows1252ToUtf8(e.stringText)},
        {"format", ObjectFormatText(e.format)},
        {"identifier", Applying(!f.dat, std::string(FieldView(e.identifier)))},
        {"version", Applying(!f.dat, std::string(FieldView(e.version)))},
        {"authors", Applying(!f.dat, std::string(FieldView(e.authors)))},
    });
  }
  const ScanSummary s = SummarizeScan(files);
  ordered_json document;
  document["rows"] = std::move(rows);
  if (all) document["unlisted"] = std::move(unlisted);
  document["summary"] = {{"seen", s.seen},   {"listed", s.listed}, {"ok", s.ok},
                         {"warning", s.warning}, {"error", s.error}, {"unlisted", s.unlisted}};
  // Paths are bytes from the file system: a path that is not valid UTF-8 gets U+FFFD
  // for its stray bytes instead of making the document invalid.
  out << document.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace quarvel
