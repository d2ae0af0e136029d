// quarvel-cli park [--folder DIR] [--recursive] [--format FORMAT] FILE...
#include <optional>

#include "cli/CommandOptions.h"
#include "cli/CommandOutput.h"
#include "cli/FolderRows.h"
#include "cli/ParkCommands.h"
#include "cli/ParkOutput.h"
#include "park/MatchNeeds.h"

namespace quarvel {

namespace {

enum class ParkFormat { Table, Tsv, Json };

struct ParkOptions {
  std::optional<std::string> folder;
  bool subfolders = false;
  ParkFormat format = ParkFormat::Table;
};

std::vector<CommandOption> ParkOptionTable(ParkOptions& o) {
  return {
      {"--folder", nullptr, "DIR", "the folder of objects to match against, usually ObjData",
       [&o](const std::string& value, std::string&) {
         o.folder = value;
         return true;
       }},
      {"--recursive", nullptr, nullptr,
       "match against the object files of DIR's subfolders too, at any\ndepth, as OpenRCT2 reads its object "
       "folder",
       [&o](const std::string&, std::string&) { return o.subfolders = true; }},
      {"--format", nullptr, "FORMAT",
       "table (default): a block per file for people;\ntsv: a header line and one line per need, the file's "
       "fields on each;\njson: {\"folder\": ..., \"files\": [...], \"unreadable\": [...]}",
       [&o](const std::string& value, std::string& error) {
         if (value == "table") o.format = ParkFormat::Table;
         else if (value == "tsv") o.format = ParkFormat::Tsv;
         else if (value == "json") o.format = ParkFormat::Json;
         else {
           error = "--format is table, tsv or json, not \"" + value + "\"";
           return false;
         }
         return true;
       }},
  };
}

const CommandText kParkText = {
    "park", "FILE...",
    "Tells what RollerCoaster Tycoon 2 saved games (SV6), scenarios (SC6), track designs\n"
    "(TD6) and OpenRCT2 parks (.park) need, each FILE told by its content. For each FILE:\n"
    "its kind, its scenario's name, the objects it carries (packed), its checksum, and\n"
    "one row per distinct object it needs, matched by the game's rule against the objects\n"
    "of DIR (checked as scan checks them): present (a file of DIR is the object), packed\n"
    "(not in DIR, but FILE carries it), otherVersion (DIR holds another object of its\n"
    "name and type), missing. Without --folder nothing counts as present. Each row also\n"
    "says what OpenRCT2 (v0.5.2) does and where it gets the object from (provider):\n"
    "openrct2 (one of the objects it brings itself has that identifier, or carries that\n"
    "DAT name in its originalId), folder (DIR's OpenRCT2 object file of that identifier or\n"
    "DAT name, or a custom .DAT file of that name), packed, notNeeded, or none: the needs\n"
    "it finds nowhere keep the file from loading in OpenRCT2, and are counted first. An\n"
    "OpenRCT2 park is OpenRCT2's alone: its statuses are OpenRCT2's answer, openrct2 for\n"
    "what it brings itself; a version other than the park names is information only.\n",
    "A need's flags and checksum are eight upper-case hexadecimal digits, its name the 8\n"
    "bytes as UTF-8 from Windows-1252 with trailing blanks removed, type and source numbers.\n"
    "The table shows control characters as \\xNN; tsv escapes them as scan does.\n"
    "\n"
    "Exit status: 0 when every need is present, packed or OpenRCT2's own; 1 when one is\n"
    "missing or another version, or when a FILE is damaged (a problem with which the game\n"
    "does not load it); 2 for a usage error, a FILE that cannot be read, a DIR that cannot\n"
    "be read, or a result that cannot be written.\n"};

}  // namespace

std::string ParkSynopsis() {
  ParkOptions unused;
  return CommandSynopsis(kParkText, ParkOptionTable(unused));
}

int RunParkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParkOptions options;
  std::vector<std::string> files;
  if (const std::optional<int> status = ReadCommandArguments(kParkText, ParkOptionTable(options), args, files, out, err))
    return *status;

  std::string error;
  ParkFolder folder;
  std::vector<ObjectEntry> rows;
  if (options.folder) {
    if (!ReadFolderRows(*options.folder, rows, error, options.subfolders)) {
      ReportProblem(err, kParkText.name, error);
      return 2;
    }
    folder.path = options.folder;
    folder.listed = rows.size();
  }
  FolderObjects objects(rows);

  std::vector<ParkReport> reports;
  std::vector<UnreadableFile> unreadable;
  bool allMet = true;  // and no file damaged
  for (const std::string& file : files) {
    ParkRead read = ReadParkFile(file.c_str());
    if (!read.Ok()) {
      ReportProblem(err, kParkText.name, "cannot read \"" + file + "\": " + read.message);
      unreadable.push_back({file, read.message});
      continue;
    }
    ParkReport report{file, std::move(read.park), {}};
    report.matches = MatchNeeds(report.park, objects);
    // What is told of a packed object is its check: its bytes go with the file, so that
    // many files named hold no more than one.
    for (PackedObject& packed : report.park.packed) std::vector<uint8_t>().swap(packed.bytes);
    // A damaged file is a problem found, whatever its needs.
    allMet = allMet && AllNeedsMet(report.matches) && report.park.status != Error;
    reports.push_back(std::move(report));
  }

  switch (options.format) {
    case ParkFormat::Table: WriteParkTable(out, reports, folder, objects); break;
    case ParkFormat::Tsv: WriteParkTsv(out, reports, objects); break;
    case ParkFormat::Json: WriteParkJson(out, reports, folder, objects, unreadable); break;
  }
  if (!OutputWritten(out, err, kParkText.name, "the result") || !unreadable.empty()) return 2;
  return allMet ? 0 : 1;
}

}  // namespace quarvel
