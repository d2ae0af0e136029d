#include "park/ParkReading.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "park/ParkEntry.h"

namespace quarvel {

NeededObject& NeedsCollector::Find(const std::string& key, bool& added) {
  // One past the limit is kept, so that the file can be told to need too many; the rest
  // are not looked at.
  if (park_.needs.size() > kMaxNeeds) {
    added = false;
    overflow_ = {};
    return overflow_;
  }
  const auto found = index_.try_emplace(key, park_.needs.size());
  added = found.second;
  if (added) park_.needs.emplace_back();
  return park_.needs[found.first->second];
}

bool NeedsCollector::AddEntry(const uint8_t* bytes, bool fromList, uint32_t listType) {
  if (IsEmptyEntry(bytes)) return false;
  bool added = false;
  NeededObject& need = Find("D" + std::string(reinterpret_cast<const char*>(bytes), kEntrySize), added);
  if (added) {
    need.entry = EntryAt(bytes);
    need.listType = listType;
  }
  if (fromList) {
    ++need.uses;
    ++park_.entriesNamed;
  }
  return true;
}

void NeedsCollector::AddIdentifier(uint32_t listType, std::string identifier, std::string version) {
  std::string key = "J" + identifier;
  key.push_back('\0');
  key += version;
  bool added = false;
  NeededObject& need = Find(key, added);
  if (added) {
    need.kind = NeedKind::Json;
    need.identifier = std::move(identifier);
    need.version = std::move(version);
    need.listType = listType;
  }
  ++need.uses;
  ++park_.entriesNamed;
}

void AddParkProblem(ParkFile& park, int32_t level, std::string text) {
  park.problems.push_back({level, std::move(text)});
  park.status = std::min(park.status, level);
}

void SetTrailingChecksum(ParkFile& park, uint32_t stored, uint32_t computed) {
  park.storedChecksum = stored;
  park.computedChecksum = computed;
  park.checksum = stored == computed ? ChecksumResult::Valid : ChecksumResult::Invalid;
  if (park.checksum == ChecksumResult::Invalid)
    AddParkProblem(park, Warning,
                   Format("The checksum is wrong (stored %08X, computed %08X); the game loads the file anyway.",
                          unsigned(stored), unsigned(computed)));
}

bool RefuseRead(ParkRead& out, ParkRefusal refusal, std::string message) {
  out.refusal = refusal;
  out.message = std::move(message);
  return true;
}

void CheckPackedObject(PackedObject& packed, const VerifyOptions& options) {
  VerifyOptions every = options;
  every.custom = false;
  std::memset(&packed.check, 0, sizeof packed.check);
  packed.listed = VerifyObjectBytes(packed.bytes, packed.check, every);
  packed.entryMatchesFile = packed.bytes.size() >= kEntrySize && SameEntry(packed.entry, EntryAt(packed.bytes.data()));
}

std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace quarvel
