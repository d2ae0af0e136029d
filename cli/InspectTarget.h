#pragma once
// The one object file an inspecting command works on, checked as "scan" checks it.
#include <ostream>
#include <string>

#include "objfile/Verify.h"

namespace quarvel {

// Checks the file at `path` (made absolute as "scan" does) into `entry`. False, after
// printing why to `err`, when `path` is a folder, cannot be read, or is not listed.
bool CheckInspectTarget(const std::string& path, const VerifyOptions& options, ObjectEntry& entry, std::ostream& err);

}  // namespace quarvel
