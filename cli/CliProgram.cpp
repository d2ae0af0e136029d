// quarvel-cli: the commands of the command-line program.
#include "cli/CliProgram.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/CollectionCommands.h"
#include "cli/InspectCommands.h"
#include "app/ProgramVersion.h"
#include "cli/ScanCommand.h"
#include "platform/Terminal.h"

namespace quarvel {

namespace {

const char kUsage[] =
    "Usage: quarvel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  scan [OPTIONS] PATH...      check the object files (*.DAT) of folders or single files\n"
    "  images FILE --out DIR       write every image of an object file as a PNG file into DIR\n"
    "  info [--language N] FILE    show an object file's properties\n"
#if QUARVEL_CLI_COLLECTION_COMMANDS
    "  clone FILE NEWNAME          write a copy of an object file under a new object name\n"
    "  archive FILE...             move object files into a zip archive\n"
#endif
    "  help                        show this text\n"
    "  version                     show the program's version\n"
    "\n"
#if QUARVEL_CLI_COLLECTION_COMMANDS
    "quarvel-cli scan --help, clone --help and archive --help explain those commands.\n";
#else
    "quarvel-cli scan --help explains the options of scan.\n";
#endif

}  // namespace

int RunCliProgram(int argc, char** argv) {
  // The same bytes on every system: tables, TSV and JSON end their lines with "\n".
  WriteStandardStreamsUnchanged();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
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
    std::cout << kUsage;
    return 0;
  }
  if (command == "version" || command == "--version") {
    std::cout << "quarvel-cli " << ProgramVersion() << '\n';
    return 0;
  }
  std::cerr << "quarvel-cli: unknown command \"" << command << "\"\n\n" << kUsage;
  return 2;
}

}  // namespace quarvel
