#pragma once
// What Properties and the command line's "info" show of an OpenRCT2 object: its fields
// and every one of its strings.
#include <string>

namespace quarvel {

struct ObjectEntry;

// Lines of "Label: value" (UTF-8, '\n' between lines): format, identifier, version (and
// the text as written when it differs), type, source games, authors, originalId, image
// count and where the images come from (the RCT2 object files they are taken from),
// file size, MD5, then "Strings:" and one line per string, "key [locale]: text", an
// ignored locale marked so. When the file can no longer be read, a line that says so.
std::string DescribeOpenRct2Object(const ObjectEntry& entry);

}  // namespace quarvel
