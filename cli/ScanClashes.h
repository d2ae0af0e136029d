#pragma once
// quarvel-cli scan: the listed files of one folder that give their objects the same name
// as another listed file of that folder.
#include <vector>

#include "objfile/ParallelScan.h"

namespace quarvel {

// Adds "Duplicate of X.DAT" or "Same object name as X.DAT" as a Warning to each listed
// file whose name another listed file of its folder has too (FindRowNameClashes).
void WarnOfNameClashes(std::vector<CheckedFile>& files);

}  // namespace quarvel
