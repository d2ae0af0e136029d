// quarvel-cli clone [--custom] FILE NEWNAME
#include "app/CloneFlow.h"
#include "app/ObjectCommands.h"
#include "cli/CliPrompts.h"
#include "cli/CollectionCommands.h"
#include "cli/CommandOptions.h"
#include "cli/CommandOutput.h"
#include "cli/InspectTarget.h"
#include "cli/OutputText.h"
#include "objfile/ObjectFile.h"
#include "platform/LocalText.h"

namespace quarvel {

namespace {

std::vector<CommandOption> CloneOptionTable(bool& custom) {
  return {{"--custom", nullptr, nullptr,
           "mark the copy as a custom object (it no longer claims to come from\nthe game or an expansion pack)",
           [&custom](const std::string&, std::string&) { return custom = true; }}};
}

const CommandText kCloneText = {
    "clone", "FILE NEWNAME",
    "Writes a copy of the object file FILE under the object name NEWNAME, as the window's\n"
    "Clone command does: NEWNAME.DAT in FILE's folder, with the same data, the new name and\n"
    "its checksum. NEWNAME has 1 to 8 characters, the first no blank, none outside ASCII\n"
    "and none of \\ / : * ? \" < >; blanks at its end are dropped. An existing file is never\n"
    "overwritten, and a copy that cannot be written whole is removed. The path of the copy\n"
    "is printed.\n",
    "A NEWNAME that begins with '-' follows \"--\". Control characters in paths are shown\n"
    "as \\xNN.\n"
    "\n"
    "Exit status: 0 when the copy was written; 1 when it was not (the check refuses FILE,\n"
    "or the reason is printed); 2 a usage error, a FILE that cannot be read (missing, a\n"
    "folder, not a regular file, locked by another program), or output that cannot be\n"
    "written.\n"};

}  // namespace

std::string CloneSynopsis() {
  bool unused = false;
  return CommandSynopsis(kCloneText, CloneOptionTable(unused));
}

int RunCloneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CloneStepHook& hook) {
  bool custom = false;
  std::vector<std::string> operands;
  if (const std::optional<int> status = ReadCommandArguments(kCloneText, CloneOptionTable(custom), args, operands, out, err))
    return *status;

  ObjectEntry entry{};
  if (const int status = CheckInspectTarget(operands[0], VerifyOptions{}, entry, err)) return status;
  CliPrompts prompts(kCloneText.name, false, err);
  // The name as the clone dialog takes it from its box.
  CloneDialogFlow flow(entry, prompts);
  flow.NameChanged(Utf8FromLocalText(operands[1]));
  if (!CloneObjectFile(entry, flow.NewName().c_str(), custom ? kCloneMarkCustom : 0, prompts, hook)) return 1;
  out << VisibleText(ClonePath(FieldView(entry.path), flow.NewName())) << '\n';
  return OutputWritten(out, err, kCloneText.name, "the path of the copy") ? 0 : 2;
}

}  // namespace quarvel
