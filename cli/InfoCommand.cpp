// quarvel-cli info FILE
#include <optional>
#include <sstream>

#include "cli/InspectCommands.h"
#include "cli/InspectTarget.h"
#include "cli/ScanCommand.h"
#include "cli/ScanOutput.h"
#include "platform/FileTimes.h"
#include "inspect/Properties.h"

namespace quarvel {

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VerifyOptions options;
  std::optional<std::string> file;
  bool usage = false;
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    if (args[i] == "--language" && i + 1 < args.size()) {
      if (!ParseLanguage(args[++i], options.language)) usage = true;
    } else if (!file && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      usage = true;
    }
  }
  if (usage || !file) {
    err << "usage: quarvel-cli info [--language N] FILE\n";
    return 2;
  }
  ObjectEntry entry{};
  if (!CheckInspectTarget(*file, options, entry, err)) return 1;

  const PropertiesTexts texts = MakePropertiesTexts(entry, ReadFileTimes(entry.path));
  out << "Path:          " << texts.path << '\n'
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
    out << "  " << line << '\n';
  }
  return 0;
}

}  // namespace quarvel
