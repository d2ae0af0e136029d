#pragma once
// The one object file an inspecting command works on, checked as "scan" checks a file
// named by itself.
#include <ostream>
#include <string>

#include "objfile/Verify.h"

namespace quarvel {

// Checks the file at `path` into `entry`. 0 when it is listed (the entry is then
// complete); otherwise the command's exit status, after printing why to `err`: 2 when
// `path` cannot be read (missing, a folder, not a regular file, locked by another
// program), 1 when the check does not list the file.
int CheckInspectTarget(const std::string& path, const VerifyOptions& options, ObjectEntry& entry, std::ostream& err);

}  // namespace quarvel
