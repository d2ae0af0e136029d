// quarvel-cli extract --into DIR FILE
#include "cli/CommandOptions.h"
#include "cli/FolderRows.h"
#include "cli/OutputText.h"
#include "cli/ParkCommands.h"
#include "park/ExtractPacked.h"
#include "park/ParkTexts.h"
#include "platform/FolderSearch.h"
#include "platform/PathKind.h"

namespace quarvel {

namespace {

struct ExtractOptions {
  std::string folder;
  bool help = false;
  std::vector<std::string> files;
};

std::vector<CommandOption> ExtractOptionTable(ExtractOptions& o) {
  return {
      {"--into", nullptr, "DIR", "the folder to write into, usually ObjData (it must exist)",
       [&o](const std::string& value, std::string& error) {
         o.folder = value;
         if (!value.empty()) return true;
         error = "--into needs a folder";
         return false;
       },
       true},
      HelpOption(o.help),
  };
}

}  // namespace

std::string ExtractSynopsis() {
  ExtractOptions unused;
  return "extract " + OptionsSynopsis(ExtractOptionTable(unused)) + " FILE";
}

std::string ExtractUsage() {
  ExtractOptions unused;
  return "Usage: quarvel-cli " + ExtractSynopsis() +
         "\n"
         "\n"
         "Writes the objects that FILE (a saved game, scenario or OpenRCT2 park) carries into\n"
         "the folder DIR as .DAT files, as the game installs them: a new file never replaces\n"
         "anything; an object that DIR already holds (under any name) is skipped; when the\n"
         "game's name for the file is taken by another file, the next free name by the game's\n"
         "rule is used; a file that could not be written whole is removed. One line per object\n"
         "tells what was done (control characters shown as \\xNN), a summary line follows.\n"
         "OpenRCT2 object files (.parkobj) are left to OpenRCT2, which installs them itself.\n"
         "\n"
         "Options:\n" +
         OptionsHelp(ExtractOptionTable(unused)) +
         "\n"
         "Exit status: 0 when each object was written or is there already; 1 when one could\n"
         "not be written (damaged, no free name, refused by the system, with its reason); 2\n"
         "for a usage error, a FILE that cannot be read, a DIR that is not a readable folder,\n"
         "or a result that cannot be written.\n";
}

int RunExtractCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ExtractOptions options;
  std::string error;
  bool parsed = ParseCommandLine(ExtractOptionTable(options), args, options.files, error);
  // --help wins over a missing --into.
  if (options.help) {
    out << ExtractUsage();
    out.flush();
    return out ? 0 : 2;
  }
  if (parsed && options.files.size() != 1) {
    error = options.files.empty() ? "no FILE given" : "one FILE only";
    parsed = false;
  }
  if (!parsed) {
    err << "quarvel-cli extract: " << error << "\n(quarvel-cli extract --help shows the usage)\n";
    return 2;
  }
  const std::string& file = options.files.front();
  const std::string& folder = options.folder;

  ParkRead read = ReadParkFile(file.c_str());
  if (!read.Ok()) {
    err << "quarvel-cli extract: cannot read \"" << VisibleText(file) << "\": " << read.message << '\n';
    return 2;
  }
  // A folder too deep for a name of it to fit a path holds nothing that can be looked at;
  // every object then fails as too long.
  std::vector<ObjectEntry> rows;
  char full[kMaxPath];
  const bool searchable = FullPathName((folder + kPathSeparator + "*.DAT").c_str(), full, sizeof full);
  uint32_t code = 0;
  if (searchable ? !ReadFolderRows(folder, rows, error) : QueryPathKind(folder.c_str(), code) != PathKind::Folder) {
    err << "quarvel-cli extract: " << VisibleText(searchable ? error : "cannot read folder \"" + folder + "\"") << '\n';
    return 2;
  }
  FolderObjects objects(rows);
  const std::vector<ExtractResult> results = ExtractPackedObjects(read.park, folder, objects);

  size_t written = 0, skipped = 0, left = 0, failed = 0;
  for (const ExtractResult& result : results) {
    out << VisibleText(ExtractResultText(read.park, result)) << '\n';
    switch (result.outcome) {
      case ExtractOutcome::Written: ++written; break;
      case ExtractOutcome::AlreadyThere: ++skipped; break;
      case ExtractOutcome::NotADatFile: ++left; break;
      default: ++failed; break;
    }
  }
  out << written << " written, " << skipped << " skipped, " << left << " left to OpenRCT2, " << failed
      << " not written\n";
  out.flush();
  if (!out) {
    err << "quarvel-cli extract: writing the result failed\n";
    return 2;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace quarvel
