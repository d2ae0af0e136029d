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
      {"--recursive", nullptr, nullptr,
       "also check the object files of the folders below each folder\nPATH, at any depth, as OpenRCT2 reads its "
       "object folder: hidden\nfolders included, links to folders followed, each folder once",
       [&o](const std::string&, std::string&) { return o.verify.subfolders = true; }},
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
    "Checks RollerCoaster Tycoon 2 and OpenRCT2 object files. Each PATH is a folder, whose\n"
    "object files are checked (*.DAT, *.POB, *.parkobj and *.json, the extension in any\n"
    "case; with --recursive those of its subfolders too), or a single file. A .parkobj or\n"
    ".json file is checked as OpenRCT2's own object, any other as an RCT2 object file.\n"
    "Every file that could be decoded is listed, one row per file, in path order, with its\n"
    "status (Ok, Warning or Error) and the problems found; a summary line follows. A JSON\n"
    "file that is no object is not listed (--all names it). Listed files of one folder\n"
    "(with --recursive, of one PATH's whole tree) whose objects have the same name (byte\n"
    "for byte) are Warnings: \"Duplicate of X.DAT\" when the two are the same object, else\n"
    "\"Same object name as X.DAT\"; OpenRCT2's objects of the same identifier or DAT name,\n"
    "and a DAT file whose name an OpenRCT2 object takes, are Warnings that say which file\n"
    "OpenRCT2 keeps, or that it is not predictable. The table shows an OpenRCT2 object's\n"
    "identifier as its Name, and a file's path below its PATH where its name alone is\n"
    "ambiguous. A folder without object files whose subfolders hold some is named on\n"
    "stderr, with the advice to add --recursive.\n",
    "tsv columns: listed status statusText source sourceText type typeText checksum md5\n"
    "imageCount decodedSize fileSize imageDirectoryOffset path details name stringText\n"
    "format identifier version authors. format is dat, parkobj or json; a field that does\n"
    "not apply to the row (an RCT2 object's identifier, an OpenRCT2 object's DAT name and\n"
    "checksum when its originalId names none, its image directory offset) is empty, and\n"
    "null in json.\n"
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
    "any reason but --custom or being a JSON file that is no object (with or without\n"
    "--all); 2 for a usage error, a PATH that cannot be read, or a result that cannot be\n"
    "written.\n"};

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
