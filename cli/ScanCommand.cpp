#include "cli/ScanCommand.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "cli/ScanClashes.h"
#include "cli/ScanOutput.h"
#include "objfile/ParallelScan.h"
#include "platform/ErrorText.h"
#include "platform/ExclusiveFile.h"
#include "platform/FolderSearch.h"
#include "platform/PathKind.h"
#include "platform/Terminal.h"

namespace quarvel {

const char kScanUsage[] =
    "Usage: quarvel-cli scan [OPTIONS] PATH...\n"
    "\n"
    "Checks RollerCoaster Tycoon 2 object files. Each PATH is a folder, whose *.DAT files\n"
    "are checked (the extension in any case), or a single file. Every file that could be\n"
    "decoded is listed, one row per file, in path order, with its status (Ok, Warning or\n"
    "Error) and the problems found; a summary line follows. Listed files of one folder\n"
    "whose objects have the same name (byte for byte) are Warnings: \"Duplicate of X.DAT\"\n"
    "when the two are the same object, else \"Same object name as X.DAT\".\n"
    "\n"
    "Options:\n"
    "  --language N     the language of the objects' texts: a decimal number, or\n"
    "                   hexadecimal as 0x... (default 0)\n"
    "  --custom         leave out the objects of the game and its two expansion packs\n"
    "  --noverify       do not compare the objects of the game and its expansion packs\n"
    "                   with the built-in catalogue of their original files\n"
    "  --all            also report the files that are not listed, with the reason\n"
    "  --format FORMAT  table (default): aligned columns for people;\n"
    "                   tsv: a header line and one line per row with every field;\n"
    "                   json: {\"rows\": [...], \"unlisted\": [...] (with --all), \"summary\": {...}}\n"
    "  --jobs N         check on N threads, 1 to 1024 (default: one per core); the\n"
    "                   result is the same whatever N\n"
    "  -h, --help       show this text\n"
    "\n"
    "tsv columns: listed status statusText source sourceText type typeText checksum md5\n"
    "imageCount decodedSize fileSize imageDirectoryOffset path details name stringText.\n"
    "Inside texts a backslash, tab, line feed and carriage return are written as \\\\, \\t,\n"
    "\\n and \\r (an object's text keeps its lines apart with \\r\\n). Files not listed (with\n"
    "--all) come last, with listed 0, their path and the reason in details. The summary\n"
    "line goes to stderr so that stdout holds only the table.\n"
    "\n"
    "Object texts are converted from Windows-1252 to UTF-8 in every format. The checksum\n"
    "is written as eight upper-case hexadecimal digits, the MD5 digest as four groups of\n"
    "eight lower-case hexadecimal digits, each followed by a blank.\n"
    "\n"
    "Exit status: 0 when no listed file has the status Error, 1 when one has, 2 for a\n"
    "usage error or a PATH that cannot be read.\n";

bool ParseLanguage(const std::string& text, int32_t& value) {
  const char* begin = text.c_str();
  const char* digits = begin + ((*begin == '-' || *begin == '+') ? 1 : 0);
  int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
  if (base == 16 && !std::isxdigit(uint8_t(digits[2]))) return false;
  if (!std::isdigit(uint8_t(digits[0]))) return false;  // no blanks, no empty text
  errno = 0;
  char* end = nullptr;
  long long number = std::strtoll(begin, &end, base);
  if (errno != 0 || *end != '\0') return false;
  if (number < INT32_MIN || number > INT32_MAX) return false;
  value = int32_t(number);
  return true;
}

bool ParseScanArguments(const std::vector<std::string>& args, ScanOptions& options, std::string& error) {
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      options.paths.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    // "--name value" or "--name=value" for the options that take a value.
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };

    if (name == "-h" || name == "--help") {
      options.help = true;
    } else if (name == "--custom" || name == "--noverify" || name == "--all") {
      if (hasValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      if (name == "--custom") options.verify.custom = true;
      else if (name == "--noverify") options.verify.verify = false;
      else options.all = true;
    } else if (name == "--language") {
      if (!takeValue()) return false;
      if (!ParseLanguage(value, options.verify.language)) {
        error = "--language needs a number (decimal, or hexadecimal as 0x...), not \"" + value + "\"";
        return false;
      }
    } else if (name == "--jobs") {
      if (!takeValue()) return false;
      const bool digits = !value.empty() && value.size() <= 4 &&
                          std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
      const long jobs = digits ? std::strtol(value.c_str(), nullptr, 10) : 0;
      if (jobs < 1 || jobs > 1024) {
        error = "--jobs needs a whole number from 1 to 1024, not \"" + value + "\"";
        return false;
      }
      options.jobs = size_t(jobs);
    } else if (name == "--format") {
      if (!takeValue()) return false;
      if (value == "table") options.format = ScanFormat::Table;
      else if (value == "tsv") options.format = ScanFormat::Tsv;
      else if (value == "json") options.format = ScanFormat::Json;
      else {
        error = "--format is table, tsv or json, not \"" + value + "\"";
        return false;
      }
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  if (!options.help && options.paths.empty()) {
    error = "no PATH given";
    return false;
  }
  return true;
}

bool CollectScanFiles(const std::vector<std::string>& paths, std::vector<std::string>& files,
                      std::vector<std::string>& errors) {
  files.clear();
  errors.clear();
  for (const std::string& path : paths) {
    uint32_t error = 0;
    const PathKind kind = QueryPathKind(path.c_str(), error);
    if (kind == PathKind::None) {
      errors.push_back("cannot read \"" + path + "\": " + SystemErrorMessage(error));
      continue;
    }
    if (kind == PathKind::Folder) {
      const std::string pattern = path + "/*.DAT";
      FolderSearch search;
      bool found = search.First(pattern.c_str());
      if (!found && search.FailureCode() != 0) {
        errors.push_back("cannot read folder \"" + path + "\": " + SystemErrorMessage(uint32_t(search.FailureCode())));
        continue;
      }
      for (; found; found = search.Next()) files.push_back(search.Path());
    } else {
      char full[kMaxPath];
      if (!FullPathName(path.c_str(), full, sizeof full)) {
        errors.push_back("cannot read \"" + path + "\": " + SystemErrorMessage(kErrorPathTooLong));
        continue;
      }
      files.push_back(full);
    }
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return errors.empty();
}

void CheckScanFile(const std::string& path, const VerifyOptions& options, ScanFile& out) {
  std::memset(&out.entry, 0, sizeof out.entry);
  std::memcpy(out.entry.path, path.c_str(), std::min(path.size(), sizeof out.entry.path - 1));
  out.refusal.clear();
  ExclusiveFile file;
  if (!file.Open(out.entry.path)) {
    out.listed = false;
    out.refusal = kCannotOpen;
    return;
  }
  out.listed = VerifyObjectFile(file, out.entry, options);
  if (!out.listed) out.refusal = out.entry.details[0] != '\0' ? out.entry.details : kLeftOutByCustom;
}

std::vector<ScanFile> CheckScanFiles(const std::vector<std::string>& files, const VerifyOptions& options,
                                     const ScanProgress& progress, size_t jobs) {
  std::vector<ScanFile> results(files.size());
  size_t given = 0, taken = 0;
  CheckFilesInOrder(
      jobs == 0 ? DefaultScanJobs() : jobs, options,
      [&](char (&path)[sizeof ObjectEntry::path]) {
        if (given == files.size()) return false;
        const std::string& file = files[given++];
        std::memcpy(path, file.c_str(), std::min(file.size(), sizeof path - 1));
        return true;
      },
      [&](const CheckedFile& checked) {
        ScanFile& out = results[taken++];
        out.entry = checked.entry;
        out.listed = checked.listed;
        if (!checked.opened) out.refusal = kCannotOpen;
        else if (!checked.listed) out.refusal = checked.entry.details[0] != '\0' ? checked.entry.details : kLeftOutByCustom;
        if (progress) progress(taken, files.size());
        return true;
      });
  return results;
}

namespace {

// "checked N of M files" on stderr while a scan runs, only when stderr is a terminal:
// first after half a second, then at most every tenth of a second; wiped at the end.
class ProgressLine {
public:
  explicit ProgressLine(bool toStderr) : enabled_(toStderr && IsStandardErrorTerminal()), start_(Clock::now()) {}
  ~ProgressLine() {
    if (width_ == 0) return;
    std::fprintf(stderr, "\r%*s\r", int(width_), "");
    std::fflush(stderr);
  }

  void Update(size_t checked, size_t total) {
    if (!enabled_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::milliseconds(500)) return;
    if (width_ != 0 && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    int written = std::fprintf(stderr, "\rchecked %zu of %zu files", checked, total);
    if (written > 0) width_ = std::max(width_, size_t(written));
    std::fflush(stderr);
  }

private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  Clock::time_point start_;
  Clock::time_point last_{};
  size_t width_ = 0;
};

}  // namespace

int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ScanOptions options;
  std::string error;
  if (!ParseScanArguments(args, options, error)) {
    err << "quarvel-cli scan: " << error << "\n(quarvel-cli scan --help shows the usage)\n";
    return 2;
  }
  if (options.help) {
    out << kScanUsage;
    return 0;
  }

  std::vector<std::string> files;
  std::vector<std::string> errors;
  if (!CollectScanFiles(options.paths, files, errors)) {
    for (const std::string& line : errors) err << "quarvel-cli scan: " << line << '\n';
    return 2;
  }

  std::vector<ScanFile> results;
  {
    ProgressLine progress(&err == &std::cerr);
    results = CheckScanFiles(
        files, options.verify, [&](size_t checked, size_t total) { progress.Update(checked, total); }, options.jobs);
  }
  WarnOfNameClashes(results);

  switch (options.format) {
    case ScanFormat::Table: WriteScanTable(out, results, options.all); break;
    case ScanFormat::Tsv:
      WriteScanTsv(out, results, options.all);
      err << ScanSummaryText(SummarizeScan(results)) << '\n';
      break;
    case ScanFormat::Json: WriteScanJson(out, results, options.all); break;
  }
  out.flush();
  if (!out) {
    err << "quarvel-cli scan: writing the result failed\n";
    return 2;
  }

  const ScanSummary summary = SummarizeScan(results);
  return summary.error == 0 ? 0 : 1;
}

}  // namespace quarvel
