#include "park/ParkEntry.h"

#include <cstring>

#include "objfile/KnownObjects.h"

namespace quarvel {

ObjectHeader EntryAt(const uint8_t* bytes) {
  ObjectHeader entry;
  const std::span<const uint8_t> span(bytes, kEntrySize);
  entry.flags = ReadU32(span, 0);
  std::memcpy(entry.name, bytes + 4, kObjectNameLength);
  entry.checksum = ReadU32(span, 12);
  return entry;
}

void PutEntry(const ObjectHeader& entry, uint8_t out[kEntrySize]) {
  WriteU32(out, entry.flags);
  std::memcpy(out + 4, entry.name, kObjectNameLength);
  WriteU32(out + 12, entry.checksum);
}

bool IsEmptyEntry(const uint8_t* bytes) {
  if (bytes[0] == 0xFF) return true;
  for (size_t i = 0; i < kEntrySize; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

bool SameObjectName(const char* a, const char* b) { return std::memcmp(a, b, kObjectNameLength) == 0; }

bool SameEntry(const ObjectHeader& a, const ObjectHeader& b) {
  return a.flags == b.flags && a.checksum == b.checksum && SameObjectName(a.name, b.name);
}

bool IsSameObject(const ObjectHeader& a, const ObjectHeader& b) {
  if (!IsCustomEntry(a) || !IsCustomEntry(b)) return a.TypeBits() == b.TypeBits() && SameObjectName(a.name, b.name);
  return SameEntry(a, b);
}

ObjectProduct ProductOf(uint32_t sourceCode) {
  switch (sourceCode) {
    case 0: return ObjectProduct::Custom;
    case 1: return ObjectProduct::WackyWorlds;
    case 2: return ObjectProduct::TimeTwister;
    case 3: return ObjectProduct::OpenRct2;
    case 4: return ObjectProduct::Rct1;
    case 5: return ObjectProduct::AddedAttractions;
    case 6: return ObjectProduct::LoopyLandscapes;
    case 8: return ObjectProduct::Rct2;
    default: return ObjectProduct::Other;
  }
}

const char* ObjectProductText(ObjectProduct product) {
  switch (product) {
    case ObjectProduct::Custom: return "custom";
    case ObjectProduct::WackyWorlds: return "Wacky Worlds";
    case ObjectProduct::TimeTwister: return "Time Twister";
    case ObjectProduct::OpenRct2: return "OpenRCT2";
    case ObjectProduct::Rct1: return "RCT1";
    case ObjectProduct::AddedAttractions: return "Added Attractions";
    case ObjectProduct::LoopyLandscapes: return "Loopy Landscapes";
    case ObjectProduct::Rct2: return "RCT2";
    case ObjectProduct::Other: break;
  }
  return "unknown";
}

const KnownObject* CatalogueRowOf(const ObjectHeader& entry) {
  const int32_t source = SourceFromCode(entry.SourceCode());
  if (source != Game && source != ExpansionWW && source != ExpansionTT) return nullptr;
  char name[kObjectNameLength + 1] = {};
  std::memcpy(name, entry.name, kObjectNameLength);
  const KnownObject* row = FindKnownObject(name, source);
  return row && SameObjectName(row->name, entry.name) ? row : nullptr;
}

}  // namespace quarvel
