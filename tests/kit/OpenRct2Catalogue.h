#pragma once
// What OpenRCT2 v0.5.2 brings itself, read by the tests from the shared catalogue data
// (not from the program's built-in table): its identifiers, and the DAT names of the
// originalIds the engine uses (their type bits are the object's own type).
#include <set>
#include <string>

struct OpenRct2Catalogue {
  std::set<std::string> identifiers;
  std::set<std::string> datNames;  // 8 characters, blanks as written
};

// Empty when the data is not at `tsvPath`.
OpenRct2Catalogue ReadOpenRct2Catalogue(const std::string& tsvPath);
