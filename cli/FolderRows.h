#pragma once
// The objects of one folder as quarvel-cli scan lists them, for the commands that match
// against a folder or write into one.
#include <string>
#include <vector>

#include "objfile/Verify.h"

namespace quarvel {

// The listed rows of the object files of `folder` (with `subfolders`, of its whole tree,
// as OpenRCT2 indexes it), in path order, checked with the default options. False, with
// `error` set to one line, when `folder` is not a folder that can be read.
bool ReadFolderRows(const std::string& folder, std::vector<ObjectEntry>& rows, std::string& error,
                    bool subfolders = false);

}  // namespace quarvel
