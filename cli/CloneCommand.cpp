// quarvel-cli clone [--custom] FILE NEWNAME
#include "app/CloneFlow.h"
#include "app/ObjectCommands.h"
#include "cli/CliPrompts.h"
#include "cli/CollectionCommands.h"
#include "cli/InspectTarget.h"
#include "objfile/ObjectFile.h"
#include "platform/LocalText.h"

namespace quarvel {

const char kCloneUsage[] =
    "Usage: quarvel-cli clone [OPTIONS] FILE NEWNAME\n"
    "\n"
    "Writes a copy of the object file FILE under the object name NEWNAME, as the window's\n"
    "Clone command does: NEWNAME.DAT in FILE's folder, with the same data, the new name and\n"
    "its checksum. NEWNAME has 1 to 8 characters, the first no blank, none outside ASCII\n"
    "and none of \\ / : * ? \" < >; blanks at its end are dropped. An existing file is never\n"
    "overwritten, and a copy that cannot be written whole is removed. The path of the copy\n"
    "is printed. (A NEWNAME that begins with '-' follows \"--\".)\n"
    "\n"
    "Options:\n"
    "  --custom     mark the copy as a custom object (it no longer claims to come from the\n"
    "               game or an expansion pack)\n"
    "  -h, --help   show this text\n"
    "\n"
    "Exit status: 0 when the copy was written, 1 when it was not (the reason is printed),\n"
    "2 for a usage error.\n";

int RunCloneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CloneStepHook& hook) {
  bool custom = false, help = false, optionsEnd = false;
  std::vector<std::string> operands;
  std::string problem;
  for (const std::string& arg : args) {
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--custom") custom = true;
      else if (arg == "-h" || arg == "--help") help = true;
      else if (problem.empty()) problem = "unknown option " + arg;
    } else {
      operands.push_back(arg);
    }
  }
  if (help && problem.empty()) {
    out << kCloneUsage;
    return 0;
  }
  if (problem.empty() && operands.size() != 2) problem = operands.size() < 2 ? "FILE and NEWNAME needed" : "too many arguments";
  if (!problem.empty()) {
    err << "quarvel-cli clone: " << problem << "\n(quarvel-cli clone --help shows the usage)\n";
    return 2;
  }

  ObjectEntry entry{};
  if (const int status = CheckInspectTarget(operands[0], VerifyOptions{}, entry, err)) return status;
  CliPrompts prompts("clone", false, err);
  // The name as the clone dialog takes it from its box.
  CloneDialogFlow flow(entry, prompts);
  flow.NameChanged(Utf8FromLocalText(operands[1]));
  if (!CloneObjectFile(entry, flow.NewName().c_str(), custom ? kCloneMarkCustom : 0, prompts, hook)) return 1;
  out << ClonePath(FieldView(entry.path), flow.NewName()) << '\n';
  return 0;
}

}  // namespace quarvel
