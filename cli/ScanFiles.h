#pragma once
// Which files quarvel-cli scan checks.
#include <string>
#include <vector>

namespace quarvel {

// The full paths of the files the PATHs name: a folder stands for its *.DAT matches (the
// folder search, whatever the length of their paths), anything else for itself, its
// folder resolved through the system (ResolvePath). Sorted by byte order, each path once.
// False when a PATH cannot be read: missing, an unreadable folder, a file that cannot be
// opened for reading (not a regular file, not readable, locked by another program), or a
// file whose path does not fit a path buffer; `errors` then holds one line for each.
bool CollectScanFiles(const std::vector<std::string>& paths, std::vector<std::string>& files,
                      std::vector<std::string>& errors);

}  // namespace quarvel
