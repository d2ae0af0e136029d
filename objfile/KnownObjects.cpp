#include "objfile/KnownObjects.h"

#include <cstring>
#include <mutex>

#include "text/Utility.h"
#include "objfile/KnownObjectTable.h"

namespace quarvel {

std::span<const KnownObject> KnownObjectCatalogue() {
  return {kKnownObjectTable, kKnownObjectCount};
}

const KnownObject* FindKnownObjectByWalk(const char* name, int32_t source) {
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

namespace {

constexpr int kLess = 1, kEqual = 2, kGreater = 3;

// Whether the answers of ComparePrefix(row name, name) along the table rise monotonically
// (Less..., Equal..., Greater...) for every name compared over `prefix` characters.
//
// Every row name is 8 characters long, so a name of n characters is compared over
// min(n, 8) characters of both: with that count fixed, the answers are the collation of
// the rows' first `prefix` characters against the name's, an ordering that is
// transitive. When those row prefixes stand in non-descending order down the table, the
// answers for any name can only rise, and a binary search for the first row that is not
// Less finds the very row where the walk would be. Checked once per count, on first use;
// a table that fails it is walked as it stands.
class PrefixOrder {
public:
  bool IsMonotone(size_t prefix) {
    if (prefix > kObjectNameChars) prefix = kObjectNameChars;
    std::call_once(once_[prefix], [&] { monotone_[prefix] = Check(prefix); });
    return monotone_[prefix];
  }

private:
  static constexpr size_t kObjectNameChars = 8;

  static bool Check(size_t prefix) {
    const std::span<const KnownObject> rows = KnownObjectCatalogue();
    for (const KnownObject& row : rows) {
      if (std::strlen(row.name) != kObjectNameChars) return false;
    }
    char previous[kObjectNameChars + 1] = {}, current[kObjectNameChars + 1] = {};
    for (size_t i = 1; i < rows.size(); ++i) {
      std::memcpy(previous, rows[i - 1].name, prefix);
      std::memcpy(current, rows[i].name, prefix);
      previous[prefix] = current[prefix] = '\0';
      if (ComparePrefix(previous, current) == kGreater) return false;
    }
    return true;
  }

  std::once_flag once_[kObjectNameChars + 1];
  bool monotone_[kObjectNameChars + 1] = {};
};

PrefixOrder& TablePrefixOrder() {
  static PrefixOrder order;
  return order;
}

}  // namespace

const KnownObject* FindKnownObject(const char* name, int32_t source) {
  // A null name sorts before every row: the walk stops at once.
  if (!name || !TablePrefixOrder().IsMonotone(std::strlen(name))) return FindKnownObjectByWalk(name, source);
  const std::span<const KnownObject> rows = KnownObjectCatalogue();
  // The first row that is not Less, then on through the Equal rows as the walk goes.
  size_t low = 0, high = rows.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (ComparePrefix(rows[mid].name, name) == kLess) low = mid + 1;
    else high = mid;
  }
  for (size_t i = low; i < rows.size(); ++i) {
    if (ComparePrefix(rows[i].name, name) != kEqual) break;
    if (rows[i].source == source) return &rows[i];
  }
  return nullptr;
}

}  // namespace quarvel
