// quarvel-cli info FILE
#include <sstream>

#include "cli/CommandOptions.h"
#include "cli/InspectCommands.h"
#include "cli/InspectTarget.h"
#include "cli/OutputText.h"
#include "text/ObjectText.h"
#include "inspect/Properties.h"
#include "platform/FileTimes.h"

namespace quarvel {

namespace {

struct InfoOptions {
  VerifyOptions verify;
  bool help = false;
};

std::vector<CommandOption> InfoOptionTable(InfoOptions& o) {
  return {
      LanguageOption(o.verify.language, "the language of the object's texts (as for scan; default 0)"),
      HelpOption(o.help),
  };
}

}  // namespace

const char kInspectExitStatus[] =
    "\nExit status: 0 done; 1 the check refuses the file, or an image could not be shown\n"
    "or written; 2 a usage error, a FILE that cannot be read (missing, a folder, not\n"
    "a regular file, locked by another program), or output that cannot be written.\n";

std::string InfoSynopsis() {
  InfoOptions unused;
  return "info " + OptionsSynopsis(InfoOptionTable(unused)) + " FILE";
}

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  InfoOptions options;
  std::vector<std::string> files;
  std::string error;
  const bool parsed = ParseCommandLine(InfoOptionTable(options), args, files, error);
  if (parsed && options.help) {
    InfoOptions unused;
    out << "Usage: quarvel-cli " << InfoSynopsis() << "\n\nShows an object file's properties.\n\nOptions:\n"
        << OptionsHelp(InfoOptionTable(unused)) << "\nControl characters in texts are shown as \\xNN.\n"
        << kInspectExitStatus;
    out.flush();
    return out ? 0 : 2;
  }
  if (parsed && files.size() != 1) error = files.empty() ? "no FILE given" : "one FILE only";
  if (!parsed || files.size() != 1) {
    err << "quarvel-cli info: " << error << "\nusage: quarvel-cli " << InfoSynopsis() << '\n';
    return 2;
  }
  ObjectEntry entry{};
  if (const int status = CheckInspectTarget(files.front(), options.verify, entry, err)) return status;

  const PropertiesTexts texts = MakePropertiesTexts(entry, ReadFileTimes(entry.path));
  out << "Path:          " << VisibleText(texts.path) << '\n'
      << "File size:     " << texts.fileSize << '\n'
      << "Created:       " << texts.created << '\n'
      << "Modified:      " << texts.modified << '\n'
      << "CRC:           " << texts.checksum << '\n'
      << "Image Count:   " << texts.imageCount << '\n'
      << "String Table:\n";
  // The object's texts are Windows-1252, their lines joined by CR LF.
  std::istringstream lines(Windows1252ToUtf8(texts.stringText));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << "  " << VisibleText(line) << '\n';
  }
  out.flush();
  if (!out) {
    err << "quarvel-cli info: writing the result failed\n";
    return 2;
  }
  return 0;
}

}  // namespace quarvel
