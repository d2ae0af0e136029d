#pragma once
// The objects that OpenRCT2 v0.5.2 brings itself (its objects release v1.7.9): the JSON
// versions of RCT2's and its expansion packs' objects, of RCT1's, OpenRCT2's own and the
// fan-made objects it adopted. Found as the engine finds them for a park: by identifier,
// exactly, and by the 8-character DAT name that an object's originalId carries.
#include <cstdint>
#include <span>
#include <string_view>

namespace quarvel {

struct BundledObject {
  const char* identifier;  // its id, "rct2.ride.funcake"
  uint8_t type;            // its objectType's number (0 to 20; 0 to 10 as a DAT file's types)
  const char* version;     // its version text as written, "1.0"
  const char* sourceGame;  // its sourceGame, several values joined by commas; "" for none
  bool hasOriginalId;      // it has an originalId of the engine's form
  bool originalIdUsed;     // and its type bits are the object's type: the engine uses it
  uint32_t flags;          // the originalId's flags, DAT name (8 characters, blanks as
  char datName[9];         // written) and checksum; 0 and "" without one
  uint32_t checksum;
};

// "OpenRCT2 v0.5.2".
extern const char kBundledObjectsRelease[];

// Every object, in the byte order of their identifiers.
std::span<const BundledObject> BundledObjects();

// The object of that identifier, compared byte for byte (case counts); null for none.
const BundledObject* FindBundledObject(std::string_view identifier);

// The object whose used originalId carries the 8 name bytes at `name` (blanks and case
// count, as the engine compares them); null for none.
const BundledObject* FindBundledObjectByDatName(const char* name);

}  // namespace quarvel
