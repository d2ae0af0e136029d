#pragma once
// The 16-byte object entry (flags, name, checksum) by which saved games, scenarios, track
// designs and OpenRCT2 parks name the objects they need: the same 16 bytes that open an
// object file. How the game decides that two entries name the same object, and which
// product an official object comes with.
#include <cstddef>
#include <cstdint>

#include "objfile/ObjectFile.h"

namespace quarvel {

struct KnownObject;

constexpr size_t kEntrySize = 16;

// The entry stored at `bytes` (16 bytes), and back.
ObjectHeader EntryAt(const uint8_t* bytes);
void PutEntry(const ObjectHeader& entry, uint8_t out[kEntrySize]);

// An unused entry: byte 0 is 0xFF (how the game marks a free slot), or all 16 bytes are 0.
bool IsEmptyEntry(const uint8_t* bytes);

// All 16 bytes equal; the 8 name bytes equal (byte for byte, case and blanks count).
bool SameEntry(const ObjectHeader& a, const ObjectHeader& b);
bool SameObjectName(const char* a, const char* b);

// Source code 0: a third party's object. Any other code names an official product.
inline bool IsCustomEntry(const ObjectHeader& entry) { return entry.SourceCode() == 0; }

// The game's rule: when either entry is official, the same type and the same name; when
// both are custom, all 32 flag bits, the name and the checksum.
bool IsSameObject(const ObjectHeader& a, const ObjectHeader& b);

// What an entry's source code says the object comes with.
enum class ObjectProduct {
  Custom,            // 0
  WackyWorlds,       // 1
  TimeTwister,       // 2
  OpenRct2,          // 3, OpenRCT2's own objects
  Rct1,              // 4
  AddedAttractions,  // 5
  LoopyLandscapes,   // 6
  Rct2,              // 8
  Other,             // 7, 9-15
};
ObjectProduct ProductOf(uint32_t sourceCode);
// "custom", "Wacky Worlds", "Time Twister", "OpenRCT2", "RCT1", "Added Attractions",
// "Loopy Landscapes", "RCT2"; "unknown" for Other.
const char* ObjectProductText(ObjectProduct product);

// The catalogue's row for an official entry of the game or an expansion pack: the row of
// its name and source whose stored name is the entry's name byte for byte. Null when the
// catalogue has none, and for every other source.
const KnownObject* CatalogueRowOf(const ObjectHeader& entry);

}  // namespace quarvel
