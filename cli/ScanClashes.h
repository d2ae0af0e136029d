#pragma once
// quarvel-cli scan: the listed files of one folder that give their objects the same name
// as another listed file of that folder.
#include <string>
#include <vector>

#include "objfile/ParallelScan.h"

namespace quarvel {

// Adds the clash warnings of FindRowNameClashes to the listed files: "Duplicate of X.DAT"
// or "Same object name as X.DAT" to each whose name another listed file of its folder
// has too, and OpenRCT2's conflicts; the files of each of `trees` (folders checked with
// their subfolders) clash as one index.
void WarnOfNameClashes(std::vector<CheckedFile>& files, const std::vector<std::string>& trees = {});

}  // namespace quarvel
