#include "cli/ScanArguments.h"

#include <algorithm>
#include <cstdlib>

#include "cli/CommandOptions.h"

namespace quarvel {

namespace {

std::vector<CommandOption> ScanOptionTable(ScanOptions& o) {
  return {
      LanguageOption(o.verify.language,
                     "the language of the objects' texts: a decimal number, or\nhexadecimal as 0x... (default 0)"),
      {"--custom", nullptr, nullptr, "leave out the objects of the game and its two expansion packs",
       [&o](const std::string&, std::string&) { return o.verify.custom = true; }},
      {"--noverify", nullptr, nullptr,
       "do not compare the objects of the game and its expansion packs\nwith the built-in catalogue of their "
       "original files",
       [&o](const std::string&, std::string&) {
         o.verify.verify = false;
         return true;
       }},
      {"--all", nullptr, nullptr, "also report the files that are not listed, with the reason",
       [&o](const std::string&, std::string&) { return o.all = true; }},
      {"--format", nullptr, "FORMAT",
       "table (default): aligned columns for people;\ntsv: a header line and one line per row with every "
       "field;\njson: {\"rows\": [...], \"unlisted\": [...] (with --all), \"summary\": {...}}",
       [&o](const std::string& value, std::string& error) {
         if (value == "table") o.format = ScanFormat::Table;
         else if (value == "tsv") o.format = ScanFormat::Tsv;
         else if (value == "json") o.format = ScanFormat::Json;
         else {
           error = "--format is table, tsv or json, not \"" + value + "\"";
           return false;
         }
         return true;
       }},
      {"--jobs", nullptr, "N",
       "check on N threads, 1 to 1024, but never more than the processors\nrun at once (default: one per "
       "processor); the result is the same\nwhatever N",
       [&o](const std::string& value, std::string& error) {
         const bool digits = !value.empty() && value.size() <= 4 &&
                             std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
         const long jobs = digits ? std::strtol(value.c_str(), nullptr, 10) : 0;
         if (jobs < 1 || jobs > 1024) {
           error = "--jobs needs a whole number from 1 to 1024, not \"" + value + "\"";
           return false;
         }
         o.jobs = size_t(jobs);
         return true;
       }},
  };
}

const CommandText kScanText = {
    "scan", "PATH...",
    "Checks RollerCoaster Tycoon 2 object files. Each PATH is a folder, whose *.DAT files\n"
    "are checked (the extension in any case), or a single file. Every file that could be\n"
    "decoded is listed, one row per file, in path order, with its status (Ok, Warning or\n"
    "Error) and the problems found; a summary line follows. Listed files of one folder\n"
    "whose objects have the same name (byte for byte) are Warnings: \"Duplicate of X.DAT\"\n"
    "when the two are the same object, else \"Same object name as X.DAT\".\n",
    "tsv columns: listed status statusText source sourceText type typeText checksum md5\n"
    "imageCount decodedSize fileSize imageDirectoryOffset path details name stringText.\n"
    "Inside texts a backslash, tab, line feed and carriage return are written as \\\\, \\t,\n"
    "\\n and \\r (an object's text keeps its lines apart with \\r\\n); every other control\n"
    "character, and every byte of a path that is not UTF-8, as \\xNN. Files not listed\n"
    "(with --all) come last, with listed 0, their path and the reason in details. The\n"
    "summary line goes to stderr so that stdout holds only the table.\n"
    "\n"
    "Object texts are converted from Windows-1252 to UTF-8 in every format. The table shows\n"
    "control characters as \\xNN. The checksum is written as eight upper-case hexadecimal\n"
    "digits, the MD5 digest as four groups of eight lower-case hexadecimal digits, each\n"
    "followed by a blank.\n"
    "\n"
    "Exit status: 0 when every file was listed and none has the status Error; 1 when\n"
    "problems were found: a listed file has the status Error, or a file was not listed for\n"
    "any reason but --custom (with or without --all); 2 for a usage error, a PATH that\n"
    "cannot be read, or a result that cannot be written.\n"};

}  // namespace

std::optional<int> ReadScanArguments(const std::vector<std::string>& args, ScanOptions& options, std::ostream& out,
                                     std::ostream& err) {
  return ReadCommandArguments(kScanText, ScanOptionTable(options), args, options.paths, out, err);
}

std::string ScanSynopsis() {
  ScanOptions unused;
  return CommandSynopsis(kScanText, ScanOptionTable(unused));
}

}  // namespace quarvel
