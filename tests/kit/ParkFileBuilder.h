#pragma once
// Test kit: saved games (SV6), scenarios (SC6), track designs (TD6) and OpenRCT2 parks
// (.park) with the objects they name and the objects they carry, in every chunk encoding
// and compression, with deliberate damage. Checksums and hashes are computed by the kit's
// own plain loops.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

using KitEntry = std::array<uint8_t, 16>;

// The 16-byte entry: flags, the name padded with blanks (or cut) to 8 bytes, checksum.
KitEntry MakeKitEntry(uint32_t flags, const std::string& name, uint32_t checksum);
// The first 16 bytes of an object file.
KitEntry EntryOfObjectFile(std::span<const uint8_t> file);
// 16 bytes of 0xFF: an unused slot.
KitEntry EmptyKitEntry();

// A small valid custom object file (small scenery, RLE unless told) of the given name, its
// text and images varied by `seed`.
std::vector<uint8_t> KitObjectFile(const std::string& name, uint32_t seed, uint8_t flagsByte0 = 0x01,
                                   uint8_t encoding = 1);

struct SavedGameParts {
  bool scenario = false;
  std::string scenarioName = "Kit Scenario";
  std::optional<KitEntry> infoEntry;     // SC6: the info chunk's text entry; slot 720's when absent
  std::map<size_t, KitEntry> listSlots;  // object list slot (0-720) -> entry; the rest unused (not "slots": a Qt macro)
  std::vector<std::vector<uint8_t>> packed;  // whole object files, carried in this order
  std::optional<uint16_t> packedCount;   // the header's count; the real one when absent
  uint8_t headerEncoding = 3;
  uint8_t infoEncoding = 3;
  uint8_t listEncoding = 3;
  uint8_t stateEncoding = 2;
  size_t stateChunkSize = 48;            // decoded size of each chunk of the park's state
  std::optional<std::vector<uint8_t>> lastChunk;  // the stored bytes of the last chunk, as given
  std::optional<uint32_t> checksum;      // the stored sum; the correct one when absent
  uint32_t buildNumber = 201028;
};
std::vector<uint8_t> BuildSavedGame(const SavedGameParts& recipe);
// A scenario ("Kit Scenario") that needs `present` (slot 0), `carried` (slot 1), which it
// carries, and a custom "GONE" (slot 2) that no folder of the tests holds: one need of each
// of the statuses a window shows first.
std::vector<uint8_t> BuildKitScenario(std::span<const uint8_t> present, const std::vector<uint8_t>& carried);

struct TrackDesignParts {
  KitEntry vehicle = MakeKitEntry(0x00000080, "PTCT1", 0x12345678);
  std::vector<KitEntry> scenery;         // one 22-byte record each
  uint8_t version = 2;                   // bits 2-3 of byte 7
  bool maze = false;
  bool sceneryEnd = true;                // the 0xFF that ends the scenery
  std::vector<uint8_t> filler;           // after the scenery's end
  uint32_t constant = 120001;            // taken off the rotating sum
  std::optional<uint32_t> checksum;      // the stored value; the correct one when absent
};
std::vector<uint8_t> BuildTrackDesign(const TrackDesignParts& recipe);

// One entry of an OpenRCT2 park's object list.
struct KitParkItem {
  enum Kind { Empty = 0, Dat = 1, Json = 2 } kind = Empty;
  KitEntry entry{};
  std::string identifier, version;
};
struct KitParkList {
  uint32_t type = 0;
  std::vector<KitParkItem> items;
};
// One object an OpenRCT2 park carries: a .DAT (its entry the file's own unless told) or a .parkobj.
struct KitParkPacked {
  bool dat = true;
  std::optional<KitEntry> entry;
  std::string identifier;
  std::vector<uint8_t> file;
  std::optional<uint32_t> kind = std::nullopt;  // the kind number written in its place (0 .DAT, 1 .parkobj) when set
};
struct OpenRct2ParkSpec {
  uint32_t targetVersion = 60;
  uint32_t minimumVersion = 57;
  uint32_t compression = 2;              // 0 none, 1 gzip, 2 zstd
  std::vector<KitParkList> lists;
  std::vector<KitParkPacked> packed;     // a packed-objects chunk when not empty
  std::optional<uint64_t> hash;          // the correct one when absent
  std::optional<uint32_t> unknownKind;   // an entry of this kind at the end of the first list
};
std::vector<uint8_t> BuildOpenRct2Park(const OpenRct2ParkSpec& recipe);
// An OpenRCT2 park that needs `present`, the adopted TTRFWD01 and the footpath surface
// rct2.footpath_surface.ash (version 1.0.0), which OpenRCT2 brings itself, and a custom
// "NOWHERE" that nothing provides: where OpenRCT2 gets each object from, as a window shows it.
std::vector<uint8_t> BuildKitOpenRct2Park(std::span<const uint8_t> present);

// `data` as one zstd frame at `level`, without a content size or checksum, as OpenRCT2
// writes its payloads.
std::vector<uint8_t> KitZstdFrame(std::span<const uint8_t> data, int level = 7);
// The payload hash of OpenRCT2 parks, by the kit's own loop.
uint64_t KitParkHash(std::span<const uint8_t> payload);

}  // namespace quarvel
