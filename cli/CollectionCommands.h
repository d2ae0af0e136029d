#pragma once
// The window's commands on a collection, from the shell: clone and archive. They run the
// window's own code (ObjectCommands) with the same messages and guarantees, written to
// the error stream (CliPrompts).
#include <ostream>
#include <string>
#include <vector>

#include "ops/CloneObject.h"
#include "ops/Zip.h"

namespace quarvel {

// The usage texts, which --help shows.
extern const char kCloneUsage[];
extern const char kArchiveUsage[];

// `args` are the arguments after the command's name; `hook` sees each step of writing
// (fault tests).

// clone [--custom] FILE NEWNAME: the copy of the object file FILE under the name NEWNAME
// (CloneObjectFile). Exit code 0 when it was written (its path on `out`), 1 when not
// (FILE refused or unreadable, or the window's reason, on `err`), 2 for wrong arguments.
int RunCloneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CloneStepHook& hook = {});

// archive [--archive ZIP] [--yes] FILE...: each object file into the archive, then
// deleted (ArchiveObject); the game's own objects only with --yes. Exit code 0 when every
// FILE was archived (each path on `out`), 1 when one was not, 2 for wrong arguments.
int RunArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const ArchiveStepHook& hook = {});

}  // namespace quarvel
