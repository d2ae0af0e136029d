#include "objfile/KnownObjects.h"

#include "app/Utility.h"
#include "objfile/KnownObjectTable.h"

std::span<const KnownObject> KnownObjectCatalogue() {
  return {kKnownObjectTable, kKnownObjectCount};
}

const KnownObject* FindKnownObject(const char* name, int32_t source) {
  // The rows are sorted, and the comparison covers only the shorter text, so the
  // answers along the table run Less..., Equal..., Greater...: the first Greater ends it.
  for (const KnownObject& row : KnownObjectCatalogue()) {
    const int order = ComparePrefix(row.name, name);
    if (order == 2) {
      if (row.source == source) return &row;
    } else if (order == 3) {
      break;
    }
  }
  return nullptr;
}
