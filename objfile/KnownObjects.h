#pragma once
// The built-in catalogue of the object files that ship with the game and its two
// expansion packs, and the lookup by name and source.
#include <cstdint>
#include <span>

namespace quarvel {

struct KnownObject {
  char name[9];            // as stored: blank-padded to 8 characters, letter case as stored
  int32_t source;          // Game, ExpansionWW or ExpansionTT
  uint32_t size;           // decoded size; 0 where it is not known
  uint32_t checksum;       // the stored object checksum
  char md5[36];            // MD5 text without its final blank; "" where it is not known
  uint32_t otherChecksum;  // the checksum of another release of the game's file, if any
  bool hasOtherChecksum;
};

// The whole table, sorted by name without regard to letter case.
std::span<const KnownObject> KnownObjectCatalogue();

// Walks the table from the top comparing row names with `name` through ComparePrefix
// (row name first): equal with the same source is the match; a row that sorts after the
// name ends the walk. Null when nothing matches.
const KnownObject* FindKnownObjectByWalk(const char* name, int32_t source);

// The same answer as FindKnownObjectByWalk for every name and source, found with a
// binary search instead of the walk (a few dozen comparisons instead of up to one per row).
const KnownObject* FindKnownObject(const char* name, int32_t source);

}  // namespace quarvel
