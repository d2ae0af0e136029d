// quarvel-cli extract FILE --into DIR
#include <optional>

#include "cli/FolderRows.h"
#include "cli/ParkCommands.h"
#include "cli/ParkOutput.h"
#include "park/ExtractPacked.h"
#include "park/ParkTexts.h"
#include "platform/FolderSearch.h"
#include "platform/PathKind.h"

namespace quarvel {

const char kExtractUsage[] =
    "Usage: quarvel-cli extract FILE --into DIR\n"
    "\n"
    "Writes the objects that FILE (a saved game, scenario or OpenRCT2 park) carries into\n"
    "the folder DIR as .DAT files, as the game installs them: a new file never replaces\n"
    "anything; an object that DIR already holds (under any name) is skipped; when the\n"
    "game's name for the file is taken by another file, the next free name by the game's\n"
    "rule is used; a file that could not be written whole is removed. One line per object\n"
    "tells what was done, a summary line follows. OpenRCT2 object files (.parkobj) are\n"
    "left to OpenRCT2, which installs them itself.\n"
    "\n"
    "Exit status: 0 when each object was written or is there already; 1 when one could\n"
    "not be written (damaged, no free name, refused by the system, with its reason); 2\n"
    "for a usage error, a FILE that cannot be read or a DIR that is not a readable folder.\n";

int RunExtractCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> file, folder;
  bool usage = false, help = false;
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") help = true;
    else if (arg == "--into" && i + 1 < args.size() && !folder) folder = args[++i];
    else if (arg.rfind("--into=", 0) == 0 && !folder) folder = arg.substr(7);
    else if (!file && !arg.empty() && (arg[0] != '-' || arg == "-")) file = arg;
    else usage = true;
  }
  if (help) {
    out << kExtractUsage;
    return 0;
  }
  if (usage || !file || !folder) {
    err << "quarvel-cli extract: usage: quarvel-cli extract FILE --into DIR\n";
    return 2;
  }

  ParkRead read = ReadParkFile(file->c_str());
  if (!read.Ok()) {
    err << "quarvel-cli extract: cannot read \"" << *file << "\": " << read.message << '\n';
    return 2;
  }
  std::vector<ObjectEntry> rows;
  std::string error;
  // A folder too deep for a name of it to fit a path holds nothing that can be looked at;
  // every object then fails as too long.
  char full[kMaxPath];
  const bool searchable = FullPathName((*folder + kPathSeparator + "*.DAT").c_str(), full, sizeof full);
  uint32_t code = 0;
  if (searchable ? !ReadFolderRows(*folder, rows, error) : QueryPathKind(folder->c_str(), code) != PathKind::Folder) {
    err << "quarvel-cli extract: " << (searchable ? error : "cannot read folder \"" + *folder + "\"") << '\n';
    return 2;
  }
  FolderObjects objects(rows);
  const std::vector<ExtractResult> results = ExtractPackedObjects(read.park, *folder, objects);

  size_t written = 0, skipped = 0, left = 0, failed = 0;
  for (const ExtractResult& result : results) {
    out << TerminalText(ExtractResultText(read.park, result)) << '\n';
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
