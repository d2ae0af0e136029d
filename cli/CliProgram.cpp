// quarvel-cli: the commands of the command-line program.
#include "cli/CliProgram.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/CollectionCommands.h"
#include "cli/InspectCommands.h"
#include "app/ProgramVersion.h"
#include "cli/ScanArguments.h"
#include "cli/ScanCommand.h"
#include "platform/Terminal.h"

namespace quarvel {

namespace {

std::string Usage() {
  return "Usage: quarvel-cli COMMAND [ARGUMENTS]\n"
         "\n"
         "Commands:\n"
         "  " + ScanSynopsis() + "\n"
         "      check the object files (*.DAT) of folders or single files\n"
         "  " + ImagesSynopsis() + "\n"
         "      write every image of an object file as a PNG file into DIR\n"
         "  " + InfoSynopsis() + "\n"
         "      show an object file's properties\n"
#if QUARVEL_CLI_COLLECTION_COMMANDS
         "  clone [--custom] FILE NEWNAME\n"
         "      write a copy of an object file under a new object name\n"
         "  archive [--archive ZIP] [--yes] FILE...\n"
         "      move object files into a zip archive\n"
#endif
         "  help\n"
         "      show this text\n"
         "  version\n"
         "      show the program's version\n"
         "\n"
         "quarvel-cli COMMAND --help explains a command's options. Exit status: 0 done, 1\n"
         "problems found (see each command), 2 a usage error, a PATH or FILE that cannot be\n"
         "read, or output that cannot be written.\n";
}

}  // namespace

int RunCliProgram(int argc, char** argv) {
  // The same bytes on every system: tables, TSV and JSON end their lines with "\n".
  WriteStandardStreamsUnchanged();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    std::cerr << Usage();
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "scan") return RunScanCommand(args, std::cout, std::cerr);
  if (command == "images") return RunImagesCommand(args, std::cout, std::cerr);
  if (command == "info") return RunInfoCommand(args, std::cout, std::cerr);
#if QUARVEL_CLI_COLLECTION_COMMANDS
  if (command == "clone") return RunCloneCommand(args, std::cout, std::cerr);
  if (command == "archive") return RunArchiveCommand(args, std::cout, std::cerr);
#endif
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << Usage();
    std::cout.flush();
    return std::cout ? 0 : 2;
  }
  if (command == "version" || command == "--version") {
    std::cout << "quarvel-cli " << ProgramVersion() << '\n';
    return 0;
  }
  std::cerr << "quarvel-cli: unknown command \"" << command << "\"\n\n" << Usage();
  return 2;
}

}  // namespace quarvel
