#pragma once
// The window's commands on a collection, from the shell: clone and archive. They run the
// window's own code (ObjectCommands) with the same messages and guarantees, written to
// the error stream (CliPrompts).
//
// `args` are the arguments after the command's name; `hook` sees each step of writing
// (fault tests). Exit status as for the other commands: 0 done; 1 not done (the check
// refuses a FILE, a question was not answered Yes, or the reason the window gives is
// printed); 2 a usage error, a FILE that cannot be read, or output that cannot be written.
#include <ostream>
#include <string>
#include <vector>

#include "ops/CloneObject.h"
#include "ops/Zip.h"

namespace quarvel {

// clone [--custom] FILE NEWNAME: the copy of the object file FILE under the object name
// NEWNAME (CloneObjectFile), its path printed.
int RunCloneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CloneStepHook& hook = {});
std::string CloneSynopsis();

// archive [--archive ZIP] [--yes] FILE...: each object file into the archive, then
// deleted (ArchiveObject), its path printed; the game's own objects only with --yes. Every
// FILE is checked before any is archived: when one cannot be read, none is.
int RunArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const ArchiveStepHook& hook = {});
std::string ArchiveSynopsis();

}  // namespace quarvel
