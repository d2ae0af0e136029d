// quarvel-cli: the commands of the command-line program.
#include "cli/CliProgram.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramVersion.h"
#include "cli/CommandOutput.h"
#include "cli/InspectCommands.h"
#include "cli/ParkCommands.h"
#include "cli/ScanArguments.h"
#include "cli/ScanCommand.h"
#include "platform/NewFile.h"
#include "platform/Terminal.h"
#if QUARVEL_CLI_COLLECTION_COMMANDS
#include "cli/CollectionCommands.h"
#endif

namespace quarvel {

namespace {

using CommandArguments = const std::vector<std::string>&;

// The program's commands: their names, their lines in the usage text and what runs them
// (help and version, which take no arguments, are the program's own).
struct ProgramCommand {
  const char* name;
  std::string (*synopsis)();  // from the command's own option table; null: the name alone
  const char* summary;
  int (*run)(CommandArguments args, std::ostream& out, std::ostream& err);
};

const ProgramCommand kCommands[] = {
    {"scan", ScanSynopsis, "check the object files (*.DAT) of folders or single files", RunScanCommand},
    {"images", ImagesSynopsis, "write every image of an object file as a PNG file into DIR", RunImagesCommand},
    {"info", InfoSynopsis, "show an object file's properties", RunInfoCommand},
#if QUARVEL_CLI_COLLECTION_COMMANDS
    {"clone", CloneSynopsis, "write a copy of an object file under a new object name",
     [](CommandArguments args, std::ostream& out, std::ostream& err) { return RunCloneCommand(args, out, err); }},
    {"archive", ArchiveSynopsis, "move object files into a zip archive, deleting each once it holds it",
     [](CommandArguments args, std::ostream& out, std::ostream& err) { return RunArchiveCommand(args, out, err); }},
#endif
    {"park", ParkSynopsis, "what saved games, scenarios, track designs and OpenRCT2 parks need", RunParkCommand},
    {"extract", ExtractSynopsis, "write the objects a saved game, scenario or OpenRCT2 park carries into DIR",
     [](CommandArguments args, std::ostream& out, std::ostream& err) { return RunExtractCommand(args, out, err); }},
    {"help", nullptr, "show this text (also --help, -h, or /? as on Windows)", nullptr},
    {"version", nullptr, "show the program's version (also --version)", nullptr},
};

std::string Usage() {
  std::string text = "Usage: quarvel-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
  for (const ProgramCommand& command : kCommands) {
    text += "  " + (command.synopsis ? command.synopsis() : std::string(command.name)) + "\n      " +
            command.summary + "\n";
  }
  return text +
         "\n"
         "quarvel-cli COMMAND --help explains a command's options. Exit status: 0 done, 1\n"
         "problems found (see each command), 2 a usage error, a PATH or FILE that cannot be\n"
         "read, or output that cannot be written.\n";
}

}  // namespace

int RunCliProgram(int argc, char** argv) {
  // The same bytes on every system: tables, TSV and JSON end their lines with "\n".
  WriteStandardStreamsUnchanged();
  // A stopped command leaves no half-written file, and a file size limit is a failure
  // with a message, not the end of the process.
  NewFile::RemoveUnfinishedWhenStopped();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    std::cerr << Usage();
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  // "/?" and "-?" are how Windows programs are asked for their help.
  if (command == "help" || command == "--help" || command == "-h" || command == "/?" || command == "-?") return WriteWhole(std::cout, Usage()) ? 0 : 2;
  if (command == "version" || command == "--version")
    return WriteWhole(std::cout, "quarvel-cli " + std::string(ProgramVersion()) + "\n") ? 0 : 2;
  for (const ProgramCommand& known : kCommands)
    if (known.run != nullptr && command == known.name) return known.run(args, std::cout, std::cerr);
  ReportProblem(std::cerr, "", "unknown command \"" + command + "\"");
  std::cerr << '\n' << Usage();
  return 2;
}

}  // namespace quarvel
