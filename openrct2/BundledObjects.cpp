/*
 * Two binary searches share one generated table: identifiers are searched in the rows themselves,
 * DAT names through a second array of row numbers sorted by name. Both return pointers into the
 * table, so the caller frees nothing, and both need the generated order to agree with the
 * comparison used here.
 */
#include "openrct2/BundledObjects.h"

#include <algorithm>
#include <cstring>

#include "openrct2/BundledObjectTable.h"

namespace quarvel {

const char kBundledObjectsRelease[] = "OpenRCT2 v0.5.2";

std::span<const BundledObject> BundledObjects() { return {kBundledObjectTable, kBundledObjectCount}; }

const BundledObject* FindBundledObject(std::string_view identifier) {
  const std::span<const BundledObject> rows = BundledObjects();
  const auto found = std::lower_bound(rows.begin(), rows.end(), identifier,
                                      [](const BundledObject& row, std::string_view id) { return row.identifier < id; });
  return found != rows.end() && found->identifier == identifier ? &*found : nullptr;
}

const BundledObject* FindBundledObjectByDatName(const char* name) {
  const std::span<const uint16_t> order(kBundledByDatName, kBundledByDatNameCount);
  const auto found = std::lower_bound(order.begin(), order.end(), name, [](uint16_t row, const char* key) {
    // Compares 8 bytes whatever they hold, so `name` needs 8 readable bytes but no terminator.
    return std::memcmp(kBundledObjectTable[row].datName, key, 8) < 0;
  });
  if (found == order.end() || std::memcmp(kBundledObjectTable[*found].datName, name, 8) != 0) return nullptr;
  return &kBundledObjectTable[*found];
}

}  // namespace quarvel
