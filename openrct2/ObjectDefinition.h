#pragma once
// An OpenRCT2 object's definition read from its file as the engine reads it: the JSON of
// a loose .json, or the object.json of a .parkobj zip, with the object's other files.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "openrct2/Findings.h"
#include "openrct2/ObjectMembers.h"

namespace quarvel {

// The largest loose JSON file OpenRCT2 reads, and the largest .parkobj Quarvel reads.
constexpr uint64_t kMaxJsonFileBytes = 64ull << 20;
constexpr uint64_t kMaxParkObjBytes = 256ull << 20;

struct ObjectDefinition {
  nlohmann::json root;                     // a JSON object once read
  std::unique_ptr<ObjectMembers> members;  // the object's other files
  int32_t type = -1;                       // its objectType's number; -1 none
};

// Reads the definition of a file of `format` (ParkObjFormat or JsonFormat) from its
// bytes, which must outlive `out`. `folder` is the file's folder (for a loose JSON
// file's images; "" for none). False when the engine refuses the file before its fields
// are read (`findings` says why), or when it is a JSON file that is no object
// (`notAnObject` then says why and `findings` holds nothing).
bool ReadObjectDefinition(std::span<const uint8_t> bytes, int32_t format, const std::string& folder,
                          ObjectDefinition& out, Findings& findings, std::string& notAnObject);

// Reads the whole file at `path` into `bytes`, within the bound of its format
// (kMaxParkObjBytes or kMaxJsonFileBytes). False when it cannot be read or is larger.
bool ReadObjectFileBytes(const char* path, int32_t format, std::vector<uint8_t>& bytes);

// The folder part of a path ("" for a bare name).
std::string FolderOfPath(const std::string& path);

}  // namespace quarvel
