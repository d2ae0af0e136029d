// quarvel-cli info FILE
#include <sstream>

#include "cli/CommandOptions.h"
#include "cli/CommandOutput.h"
#include "cli/InspectCommands.h"
#include "cli/InspectTarget.h"
#include "cli/OutputText.h"
#include "text/ObjectText.h"
#include "inspect/Properties.h"
#include "platform/FileTimes.h"

namespace quarvel {

namespace {

std::vector<CommandOption> InfoOptionTable(VerifyOptions& verify) {
  return {LanguageOption(verify.language, "the language of the object's texts (as for scan; default 0)")};
}

const CommandText kInfoText = {"info", "FILE", "Shows an object file's properties.\n",
                               "Control characters in texts are shown as \\xNN.\n\n" + std::string(kInspectExitStatus)};

}  // namespace

const char kInspectExitStatus[] =
    "Exit status: 0 done; 1 the check refuses the file, or an image could not be shown\n"
    "or written; 2 a usage error, a FILE that cannot be read (missing, a folder, not\n"
    "a regular file, locked by another program), or output that cannot be written.\n";

std::string InfoSynopsis() {
  VerifyOptions unused;
  return CommandSynopsis(kInfoText, InfoOptionTable(unused));
}

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VerifyOptions options;
  std::vector<std::string> files;
  if (const std::optional<int> status = ReadCommandArguments(kInfoText, InfoOptionTable(options), args, files, out, err))
    return *status;
  ObjectEntry entry{};
  if (const int status = CheckInspectTarget(files.front(), options, entry, err)) return status;

  const PropertiesTexts texts = MakePropertiesTexts(entry, ReadFileTimes(entry.path));
  out << "Path:          " << VisibleText(texts.path) << '\n'
      << "File size:     " << texts.fileSize << '\n'
      << "Created:       " << texts.created << '\n'
      << "Modified:      " << texts.modified << '\n'
      << "CRC:           " << texts.checksum << '\n'
      << "Image Count:   " << texts.imageCount << '\n'
      << "String Table:\n";
  // The object's texts are Windows-1252, their lines joined by CR LF (an OpenRCT2
  // object's description is UTF-8 already).
  std::istringstream lines(texts.stringTextUtf8 ? texts.stringText : Windows1252ToUtf8(texts.stringText));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << "  " << VisibleText(line) << '\n';
  }
  return OutputWritten(out, err, "info", "the result") ? 0 : 2;
}

}  // namespace quarvel
