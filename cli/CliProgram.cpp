// quarvel-cli: the commands of the command-line program.
#include "cli/CliProgram.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/InspectCommands.h"
#include "cli/ParkCommands.h"
#include "cli/ScanCommand.h"
#include "platform/Terminal.h"

namespace quarvel {

namespace {

const char kUsage[] =
    "Usage: quarvel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  scan [OPTIONS] PATH...   check the object files (*.DAT) of folders or single files\n"
    "  images FILE --out DIR    write every image of an object file as a PNG file into DIR\n"
    "  info [--language N] FILE show an object file's properties\n"
    "  park [--folder DIR] [--format table|tsv|json] FILE...\n"
    "                           what saved games, scenarios, track designs and OpenRCT2\n"
    "                           parks need, against the objects of DIR\n"
    "  extract FILE --into DIR  write the objects FILE carries into DIR\n"
    "  help                     show this text\n"
    "\n"
    "quarvel-cli scan --help, park --help and extract --help explain those commands.\n";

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
  if (command == "park") return RunParkCommand(args, std::cout, std::cerr);
  if (command == "extract") return RunExtractCommand(args, std::cout, std::cerr);
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "quarvel-cli: unknown command \"" << command << "\"\n\n" << kUsage;
  return 2;
}

}  // namespace quarvel
