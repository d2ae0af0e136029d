// quarvel-cli park [--folder DIR] [--format table|tsv|json] FILE...
#include <optional>

#include "cli/FolderRows.h"
#include "cli/ParkCommands.h"
#include "cli/ParkOutput.h"
#include "park/MatchNeeds.h"

namespace quarvel {

const char kParkUsage[] =
    "Usage: quarvel-cli park [--folder DIR] [--format table|tsv|json] FILE...\n"
    "\n"
    "Tells what RollerCoaster Tycoon 2 saved games (SV6), scenarios (SC6), track designs\n"
    "(TD6) and OpenRCT2 parks (.park) need, each FILE told by its content. For each FILE:\n"
    "its kind, its scenario's name, the objects it carries (packed), its checksum, and\n"
    "one row per distinct object it needs, matched by the game's rule against the objects\n"
    "of DIR (checked as scan checks them): present (a file of DIR is the object), packed\n"
    "(not in DIR, but FILE carries it), otherVersion (DIR holds another object of its\n"
    "name and type), missing; an OpenRCT2 identifier is openrct2, an object that comes\n"
    "with OpenRCT2. Without --folder nothing counts as present. For an OpenRCT2 park each\n"
    "row also says what OpenRCT2 does, which brings the game's and the expansions' objects\n"
    "itself and finds a custom object by its name alone.\n"
    "\n"
    "Options:\n"
    "  --folder DIR     the folder of objects to match against, usually ObjData\n"
    "  --format FORMAT  table (default): a block per file for people;\n"
    "                   tsv: a header line and one line per need, the file's fields on each;\n"
    "                   json: {\"folder\": ..., \"files\": [...], \"unreadable\": [...]}\n"
    "  -h, --help       show this text\n"
    "\n"
    "A need's flags and checksum are eight upper-case hexadecimal digits, its name the 8\n"
    "bytes as UTF-8 from Windows-1252 with trailing blanks removed, type and source numbers.\n"
    "\n"
    "Exit status: 0 when every need is present, packed or OpenRCT2's own; 1 when one is\n"
    "missing or another version; 2 for a usage error, a FILE that cannot be read or a\n"
    "DIR that cannot be read.\n";

namespace {

enum class ParkFormat { Table, Tsv, Json };

struct ParkOptions {
  std::optional<std::string> folder;
  ParkFormat format = ParkFormat::Table;
  bool help = false;
  std::vector<std::string> files;
};

bool ParseParkArguments(const std::vector<std::string>& args, ParkOptions& options, std::string& error) {
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const auto takeValue = [&] {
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
    } else if (name == "--folder") {
      if (!takeValue()) return false;
      options.folder = value;
    } else if (name == "--format") {
      if (!takeValue()) return false;
      if (value == "table") options.format = ParkFormat::Table;
      else if (value == "tsv") options.format = ParkFormat::Tsv;
      else if (value == "json") options.format = ParkFormat::Json;
      else {
        error = "--format is table, tsv or json, not \"" + value + "\"";
        return false;
      }
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  if (!options.help && options.files.empty()) {
    error = "no FILE given";
    return false;
  }
  return true;
}

}  // namespace

int RunParkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParkOptions options;
  std::string error;
  if (!ParseParkArguments(args, options, error)) {
    err << "quarvel-cli park: " << error << "\n(quarvel-cli park --help shows the usage)\n";
    return 2;
  }
  if (options.help) {
    out << kParkUsage;
    return 0;
  }

  ParkFolder folder;
  std::vector<ObjectEntry> rows;
  if (options.folder) {
    if (!ReadFolderRows(*options.folder, rows, error)) {
      err << "quarvel-cli park: " << error << '\n';
      return 2;
    }
    folder.path = options.folder;
    folder.listed = rows.size();
  }
  FolderObjects objects(rows);

  std::vector<ParkReport> reports;
  std::vector<UnreadableFile> unreadable;
  bool allMet = true;
  for (const std::string& file : options.files) {
    ParkRead read = ReadParkFile(file.c_str());
    if (!read.Ok()) {
      err << "quarvel-cli park: cannot read \"" << file << "\": " << read.message << '\n';
      unreadable.push_back({file, read.message});
      continue;
    }
    ParkReport report{file, std::move(read.park), {}};
    report.matches = MatchNeeds(report.park, objects);
    allMet = allMet && AllNeedsMet(report.matches);
    reports.push_back(std::move(report));
  }

  switch (options.format) {
    case ParkFormat::Table: WriteParkTable(out, reports, folder, objects); break;
    case ParkFormat::Tsv: WriteParkTsv(out, reports, objects); break;
    case ParkFormat::Json: WriteParkJson(out, reports, folder, objects, unreadable); break;
  }
  out.flush();
  if (!out) {
    err << "quarvel-cli park: writing the result failed\n";
    return 2;
  }
  if (!unreadable.empty()) return 2;
  return allMet ? 0 : 1;
}

}  // namespace quarvel
