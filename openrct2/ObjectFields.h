#pragma once
// The fields every OpenRCT2 object definition shares (id, version, originalId, strings,
// authors, sourceGame), read as the engine reads them at the index scan, with its
// type's own checks in between.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "objfile/ObjectFile.h"
#include "openrct2/Findings.h"
#include "openrct2/ObjectStrings.h"
#include "openrct2/OriginalId.h"
#include "openrct2/VersionText.h"

namespace quarvel {

struct ObjectFields {
  std::string id;
  std::string versionText;  // as written
  ObjectVersion version;
  std::string originalIdText;  // as written ("" when not text)
  OriginalId originalId;
  bool originalIdUsed = false;  // the object stands for that RCT2 object file entry
  std::vector<ObjectString> strings;
  std::vector<std::string> authors;
  std::vector<std::string> sourceGames;  // the names as written
  int32_t source = Custom;               // ObjectSource of the first; Custom without one, also
                                         // when the object is refused before its sourceGame
  bool compatibility = false;            // isCompatibilityObject
};

// Reads the fields of `root` (a JSON object of objectType `type`) into `fields`,
// reporting in `findings`. `looseJson`: a loose JSON file, on which some faults crash the
// game instead of refusing the object.
void ReadObjectFields(const nlohmann::json& root, uint32_t type, bool looseJson, ObjectFields& fields,
                      Findings& findings);

}  // namespace quarvel
