// quarvel-cli extract --into DIR FILE
#include "cli/CommandOptions.h"
#include "cli/CommandOutput.h"
#include "cli/FolderRows.h"
#include "cli/OutputText.h"
#include "cli/ParkCommands.h"
#include "park/ExtractPacked.h"
#include "park/ParkTexts.h"
#include "platform/FolderSearch.h"
#include "platform/PathKind.h"

namespace quarvel {

namespace {

std::vector<CommandOption> ExtractOptionTable(std::string& folder) {
  return {
      {"--into", nullptr, "DIR", "the folder to write into, usually ObjData (it must exist)",
       [&folder](const std::string& value, std::string& error) {
         folder = value;
         if (!value.empty()) return true;
         error = "--into needs a folder";
         return false;
       },
       true},
  };
}

const CommandText kExtractText = {
    "extract", "FILE",
    "Writes the objects that FILE (a saved game, scenario or OpenRCT2 park) carries into\n"
    "the folder DIR as .DAT files, as the game installs them: a new file never replaces\n"
    "anything; an object that DIR already holds (under any name) is skipped; when the\n"
    "game's name for the file is taken by another file, the next free name by the game's\n"
    "rule is used; each file is written under a name of its own (NAME.DAT.<random>.part)\n"
    "and given its name only when whole, and a file that could not be written whole is\n"
    "removed, also when the command is interrupted or terminated. A damaged copy that the\n"
    "game cannot install is not written. One line per object tells what was done (control\n"
    "characters shown as \\xNN), a summary line follows; a line before them tells when the\n"
    "objects cannot all be read.\n"
    "OpenRCT2 object files (.parkobj) are left to OpenRCT2, which installs them itself.\n",
    "Exit status: 0 when each object was written or is there already; 1 when one could\n"
    "not be written (damaged, no free name, refused by the system, with its reason) or\n"
    "the objects carried cannot all be read; 2\n"
    "for a usage error, a FILE that cannot be read, a DIR that is not a readable folder,\n"
    "or a result that cannot be written.\n"};

}  // namespace

std::string ExtractSynopsis() {
  std::string unused;
  return CommandSynopsis(kExtractText, ExtractOptionTable(unused));
}

int RunExtractCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const ExtractStepHook& hook) {
  std::string folder;
  std::vector<std::string> files;
  if (const std::optional<int> status = ReadCommandArguments(kExtractText, ExtractOptionTable(folder), args, files, out, err))
    return *status;
  const std::string& file = files.front();

  ParkRead read = ReadParkFile(file.c_str());
  if (!read.Ok()) {
    ReportProblem(err, kExtractText.name, "cannot read \"" + file + "\": " + read.message);
    return 2;
  }
  // A folder too deep for a name of it to fit a path holds nothing that can be looked at;
  // every object then fails as too long.
  std::vector<ObjectEntry> rows;
  char full[kMaxPath];
  const bool searchable = FullPathName((folder + kPathSeparator + "*.DAT").c_str(), full, sizeof full);
  std::string error;
  uint32_t code = 0;
  if (searchable ? !ReadFolderRows(folder, rows, error) : QueryPathKind(folder.c_str(), code) != PathKind::Folder) {
    ReportProblem(err, kExtractText.name, searchable ? error : "cannot read folder \"" + folder + "\"");
    return 2;
  }
  FolderObjects objects(rows);
  const std::vector<ExtractResult> results = ExtractPackedObjects(read.park, folder, objects, hook);

  size_t written = 0, skipped = 0, left = 0, failed = 0;
  // Objects carried after damage to the chunk that carries them cannot be read at all.
  if (!read.park.packedDamage.empty()) {
    out << VisibleText(read.park.packedDamage) << " The objects it carries after the damage are not written.\n";
    ++failed;
  }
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
  if (!OutputWritten(out, err, kExtractText.name, "the result")) return 2;
  return failed == 0 ? 0 : 1;
}

}  // namespace quarvel
