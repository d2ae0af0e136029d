// quarvel-cli archive [--archive ZIP] [--yes] FILE...
#include <algorithm>

#include "app/ObjectCommands.h"
#include "cli/CliPrompts.h"
#include "cli/CollectionCommands.h"
#include "cli/CommandOptions.h"
#include "cli/CommandOutput.h"
#include "cli/InspectTarget.h"
#include "cli/OutputText.h"
#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

struct ArchiveOptions {
  std::string archive = kArchiveName;
  bool yes = false;
};

std::vector<CommandOption> ArchiveOptionTable(ArchiveOptions& o) {
  return {
      {"--archive", nullptr, "ZIP",
       "the archive to add to, made when it is missing (default:\n\"Quarvel Archive.zip\" in the working folder)",
       [&o](const std::string& value, std::string& error) {
         o.archive = value;
         if (!value.empty()) return true;
         error = "--archive needs a file name";
         return false;
       }},
      {"--yes", nullptr, nullptr,
       "answer Yes to the question the window asks before it archives\none of the game's own objects",
       [&o](const std::string&, std::string&) { return o.yes = true; }},
  };
}

const CommandText kArchiveText = {
    "archive", "FILE...",
    "Moves object files into a zip archive, as the window's Archive command does: each FILE\n"
    "is added to the archive unless the archive holds a copy of it already, and only once\n"
    "every entry reads back from the archive in place is it deleted, and only when it is\n"
    "still the file that was read (one changed or replaced meanwhile is kept). A FILE whose\n"
    "name the archive holds with other content is kept. The archive is never changed where\n"
    "it lies: the new one is written beside it and then takes its place whole, unless\n"
    "another program changed the archive meanwhile (it is then left as that program wrote\n"
    "it, and FILE kept). The game's and its expansion packs' own objects are archived only\n"
    "with --yes (the window asks first). Every FILE is checked first, and when one cannot\n"
    "be read, none is archived. The path of each FILE archived is printed.\n",
    "Control characters in paths and messages are shown as \\xNN.\n"
    "\n"
    "Exit status: 0 when every FILE was archived; 1 when one was not (the check refuses\n"
    "it, it is one of the game's own objects and --yes was not given, or the reason is\n"
    "printed; the others are archived all the same); 2 a usage error, a FILE that cannot\n"
    "be read (missing, a folder, not a regular file, locked by another program; nothing\n"
    "is archived then), or output that cannot be written.\n"};

// The row of the one file archived: it goes when the file has been deleted.
class ArchivedFile final : public ObjectRowOwner {
public:
  void RemoveObjectRow(const ObjectEntry*) override { deleted = true; }
  bool deleted = false;
};

}  // namespace

std::string ArchiveSynopsis() {
  ArchiveOptions unused;
  return CommandSynopsis(kArchiveText, ArchiveOptionTable(unused));
}

int RunArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const ArchiveStepHook& hook) {
  ArchiveOptions options;
  std::vector<std::string> files;
  if (const std::optional<int> status = ReadCommandArguments(kArchiveText, ArchiveOptionTable(options), args, files, out, err))
    return *status;

  // Every FILE is checked before anything changes; a file named twice is archived once.
  std::vector<ObjectEntry> entries;
  bool unreadable = false, refused = false;
  for (const std::string& file : files) {
    ObjectEntry entry{};
    const int status = CheckInspectTarget(file, VerifyOptions{}, entry, err);
    unreadable |= status == 2;
    refused |= status == 1;
    const auto samePath = [&](const ObjectEntry& e) { return FieldView(e.path) == FieldView(entry.path); };
    if (status == 0 && std::none_of(entries.begin(), entries.end(), samePath)) entries.push_back(entry);
  }
  if (unreadable) return 2;

  CliPrompts prompts(kArchiveText.name, options.yes, err);
  bool allArchived = !refused;
  for (const ObjectEntry& entry : entries) {
    ArchivedFile row;
    ArchiveObject(entry, options.archive.c_str(), prompts, row, hook);
    if (row.deleted) out << VisibleText(FieldView(entry.path)) << '\n';
    allArchived &= row.deleted;
  }
  if (!OutputWritten(out, err, kArchiveText.name, "the list of files")) return 2;
  return allArchived ? 0 : 1;
}

}  // namespace quarvel
