// Track designs (TD6): the whole file but its last 4 bytes is one run-length coded body;
// the last 4 bytes are a rotating sum over the coded bytes less a constant (120001 for
// RCT2's designs; RCT1's TD4 designs use the same one or two of their own). The decoded
// body holds the vehicle object's entry at 0x70 and, after the track, the scenery
// records, each beginning with an object's entry.
#include <optional>
#include <vector>

#include "park/ParkChunk.h"
#include "park/ParkEntry.h"
#include "park/ParkReading.h"

namespace quarvel {

namespace {

constexpr uint32_t kTd6Constant = 120001;
constexpr uint32_t kTd4Constants[] = {108156, 108112};
constexpr size_t kChecksumSize = 4;
constexpr size_t kVersionAt = 7;
constexpr size_t kVehicleEntryAt = 0x70;
constexpr size_t kHeaderSize = 0xA3;
constexpr uint8_t kMazeRideType = 0x14;
constexpr size_t kSceneryRecordSize = 22;

// The decoded body's lists, walked to the end of the scenery: the scenery records'
// offsets, or the name of the list that has no end.
struct TrackWalk {
  std::vector<size_t> scenery;
  const char* unended = nullptr;
};

TrackWalk WalkLists(const std::vector<uint8_t>& d, uint32_t version) {
  TrackWalk walk;
  auto unended = [&walk](const char* list) {
    walk.unended = list;
    return walk;
  };
  size_t at = kHeaderSize;
  if (d[0] == kMazeRideType) {
    // Maze records of 4 bytes, ended by four zero bytes.
    for (;; at += 4) {
      if (d.size() - at < 4) return unended("maze");
      if (d[at] == 0 && d[at + 1] == 0 && d[at + 2] == 0 && d[at + 3] == 0) break;
    }
    at += 4;
  } else {
    // Track pieces: 2 bytes ended by 0xFF; in version 3, 3 bytes ended by 0xFFFF.
    const size_t piece = version == 3 ? 3 : 2;
    for (;; at += piece) {
      if (at >= d.size() || (version == 3 && d.size() - at < 2)) return unended("track");
      if (d[at] == 0xFF && (version != 3 || d[at + 1] == 0xFF)) break;
      if (d.size() - at < piece) return unended("track");
    }
    at += version == 3 ? 2 : 1;
    // Station entrances and exits: 6 bytes, ended by 0xFF.
    for (;; at += 6) {
      if (at >= d.size()) return unended("entrance");
      if (d[at] == 0xFF) break;
      if (d.size() - at < 6) return unended("entrance");
    }
    ++at;
  }
  // Scenery: 22-byte records ended by 0xFF where the next would begin. What follows the
  // end is filler.
  for (;; at += kSceneryRecordSize) {
    if (at >= d.size()) return unended("scenery");
    if (d[at] == 0xFF) break;
    if (d.size() - at < kSceneryRecordSize) return unended("scenery");
    walk.scenery.push_back(at);
  }
  return walk;
}

}  // namespace

bool ReadTrackDesign(std::span<const uint8_t> bytes, bool checksumOnly, ParkRead& out) {
  if (bytes.size() <= kChecksumSize) return false;
  const std::span<const uint8_t> body = bytes.first(bytes.size() - kChecksumSize);
  const uint32_t stored = ReadU32(bytes, body.size());
  const uint32_t sum = TrackDesignSum(body);
  const bool td6Checksum = stored == sum - kTd6Constant;
  bool td4Checksum = false;
  for (uint32_t constant : kTd4Constants) td4Checksum |= stored == sum - constant;
  const bool checksumFits = td6Checksum || td4Checksum;
  if (checksumOnly && !checksumFits) return false;

  std::vector<uint8_t> d;
  if (!DecodeParkRle(body, d) || d.size() <= kVersionAt) {
    if (!checksumFits) return false;
    return RefuseRead(out, ParkRefusal::Damaged, "The track design is damaged: it does not decode.");
  }
  const uint32_t version = (d[kVersionAt] >> 2) & 3;
  if (td4Checksum || version < 2) {
    if (!checksumFits) return false;
    return RefuseRead(out, ParkRefusal::TrackDesignTd4,
                      "An RCT1 track design (TD4): only RCT2 track designs (TD6) are read.");
  }
  if (d.size() < kHeaderSize) {
    if (!checksumFits) return false;
    return RefuseRead(out, ParkRefusal::Damaged, "The track design is damaged: it is too short.");
  }
  const TrackWalk walk = WalkLists(d, version);
  // Without its checksum, only a body that is a whole track design makes the file one.
  if (!checksumFits) {
    const ObjectHeader vehicle = EntryAt(d.data() + kVehicleEntryAt);
    if (walk.unended || IsEmptyEntry(d.data() + kVehicleEntryAt) || vehicle.TypeBits() != RideShop) return false;
  }

  ParkFile& park = out.park;
  park.kind = ParkKind::TrackDesign;
  park.formatVersion = version;
  NeedsCollector needs(park);
  needs.AddEntry(d.data() + kVehicleEntryAt);
  for (size_t at : walk.scenery) needs.AddEntry(d.data() + at);
  if (walk.unended)
    AddParkProblem(park, Error, Format("The track design is damaged: its %s list has no end.", walk.unended));

  SetTrailingChecksum(park, stored, sum - kTd6Constant);
  return true;
}

}  // namespace quarvel
