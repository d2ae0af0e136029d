// quarvel-cli archive [--archive ZIP] [--yes] FILE...
#include "app/ObjectCommands.h"
#include "cli/CliPrompts.h"
#include "cli/CollectionCommands.h"
#include "cli/InspectTarget.h"
#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

// The row of the one file archived: it goes when the file has been deleted.
class ArchivedFile final : public ObjectRowOwner {
public:
  void RemoveObjectRow(const ObjectEntry*) override { deleted = true; }
  bool deleted = false;
};

}  // namespace

const char kArchiveUsage[] =
    "Usage: quarvel-cli archive [OPTIONS] FILE...\n"
    "\n"
    "Moves object files into a zip archive, as the window's Archive command does: each FILE\n"
    "is added to the archive unless the archive holds a copy of it already, and only once\n"
    "it reads back from the archive in place is it deleted. A FILE whose name the archive\n"
    "holds with other content is kept. The archive is never changed where it lies: the new\n"
    "one is written beside it and then takes its place whole. The game's and its expansion\n"
    "packs' own objects are archived only with --yes (the window asks first). The path of\n"
    "each FILE archived is printed.\n"
    "\n"
    "Options:\n"
    "  --archive ZIP  the archive to add to, made when it is missing (default:\n"
    "                 \"Quarvel Archive.zip\" in the working folder)\n"
    "  --yes          answer Yes to the question the window asks before it archives one\n"
    "                 of the game's own objects\n"
    "  -h, --help     show this text\n"
    "\n"
    "Exit status: 0 when every FILE was archived, 1 when one was not (refused without\n"
    "--yes, or the reason is printed; the others are still archived), 2 for a usage error.\n";

int RunArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const ArchiveStepHook& hook) {
  bool yes = false, help = false, optionsEnd = false;
  std::string archive = kArchiveName;
  std::vector<std::string> files;
  std::string problem;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--yes") {
        yes = true;
      } else if (arg == "-h" || arg == "--help") {
        help = true;
      } else if (arg == "--archive" || arg.rfind("--archive=", 0) == 0) {
        if (arg != "--archive") archive = arg.substr(10);
        else if (i + 1 < args.size()) archive = args[++i];
        else if (problem.empty()) problem = "option --archive needs a value";
        if (archive.empty() && problem.empty()) problem = "option --archive needs a file name";
      } else if (problem.empty()) {
        problem = "unknown option " + arg;
      }
    } else {
      files.push_back(arg);
    }
  }
  if (help && problem.empty()) {
    out << kArchiveUsage;
    return 0;
  }
  if (problem.empty() && files.empty()) problem = "no FILE given";
  if (!problem.empty()) {
    err << "quarvel-cli archive: " << problem << "\n(quarvel-cli archive --help shows the usage)\n";
    return 2;
  }

  CliPrompts prompts("archive", yes, err);
  bool allArchived = true;
  for (const std::string& file : files) {
    ObjectEntry entry{};
    ArchivedFile row;
    if (CheckInspectTarget(file, VerifyOptions{}, entry, err) == 0) ArchiveObject(entry, archive.c_str(), prompts, row, hook);
    if (!row.deleted) {
      allArchived = false;
      continue;
    }
    out << FieldView(entry.path) << '\n';
  }
  return allArchived ? 0 : 1;
}

}  // namespace quarvel
