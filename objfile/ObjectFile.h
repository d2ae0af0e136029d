#pragma once
// The object file container: header, data chunk and its four encodings, the object
// checksum and the object-name rule.
//
// File layout (little-endian, no padding):
//   0  uint32 flags     byte 0: bits 0-3 ObjectType, bits 4-7 source code
//   4  char[8] name     blank-padded, no terminating zero
//   12 uint32 checksum  ObjectChecksum over byte 0, name and the decoded data
//   16 uint8  encoding  ChunkEncoding
//   17 uint32 length    encoded bytes that follow
//   21 ...    chunk
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quarvel {

constexpr uint32_t kObjectHeaderSize = 16;
constexpr uint32_t kChunkHeaderSize = 5;
constexpr uint32_t kFileHeaderSize = kObjectHeaderSize + kChunkHeaderSize;  // 21
constexpr uint32_t kDecodeLimit = 0x800000;
constexpr uint32_t kObjectNameLength = 8;

enum ObjectType : uint32_t {
  RideShop = 0, SmallScenery = 1, LargeScenery = 2, Walls = 3, Banners = 4, Paths = 5,
  PathItems = 6, SceneryGroup = 7, ParkEntrance = 8, Water = 9, ScenarioText = 10,
};
constexpr uint32_t kObjectTypeCount = 11;
// OpenRCT2's object types go on after the game's eleven: 11 terrain surface, 12 terrain
// edge, 13 station, 14 music, 15 footpath surface, 16 footpath railings, 17 audio, 18 peep
// names, 19 peep animations, 20 climate.
constexpr uint32_t kOpenRct2ObjectTypeCount = 21;

enum ObjectSource : int32_t {
  Unknown = -1, Game = 0, ExpansionWW = 1, ExpansionTT = 2, Custom = 3,
  // The sources only OpenRCT2's own objects name: RollerCoaster Tycoon 1, its two
  // expansions Added Attractions and Loopy Landscapes, and OpenRCT2's own objects.
  Rct1 = 4, Rct1AddedAttractions = 5, Rct1LoopyLandscapes = 6, OpenRct2Official = 7,
};

// The objects that come with the game or one of its two expansion packs.
constexpr bool IsGameOrExpansion(int32_t source) {
  return source == Game || source == ExpansionWW || source == ExpansionTT;
}

enum ChunkEncoding : uint8_t {
  Uncompressed = 0, Rle = 1, RleRepeat = 2, Rotate = 3,
};

// Little-endian reads from a byte span. The caller guarantees offset + width <= size.
inline uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}
inline uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
         (uint32_t(b[at + 3]) << 24);
}
inline void WriteU32(uint8_t* out, uint32_t v) {
  out[0] = uint8_t(v); out[1] = uint8_t(v >> 8); out[2] = uint8_t(v >> 16); out[3] = uint8_t(v >> 24);
}

// The first 16 bytes of every object file.
struct ObjectHeader {
  uint32_t flags = 0;
  char name[kObjectNameLength] = {};
  uint32_t checksum = 0;

  uint8_t Byte0() const { return uint8_t(flags & 0xFF); }
  uint32_t TypeBits() const { return flags & 0x0F; }
  uint32_t SourceCode() const { return (flags >> 4) & 0x0F; }
};

// The 5 bytes after the object header.
struct ChunkHeader {
  uint8_t encoding = 0;
  uint32_t length = 0;
};

// Reads both headers from the first 21 bytes. False when fewer than 21 bytes are given.
bool ReadFileHeaders(std::span<const uint8_t> file, ObjectHeader& object, ChunkHeader& chunk);
// Writes both headers as one 21-byte block.
void WriteFileHeaders(const ObjectHeader& object, const ChunkHeader& chunk, uint8_t out[kFileHeaderSize]);

// The ObjectSource of a 4-bit source code: 8 Game, 1 ExpansionWW, 2 ExpansionTT,
// 0 Custom, anything else Unknown.
ObjectSource SourceFromCode(uint32_t sourceCode);

// The list's texts: "Ride/Shop" ... "Scenario Text", then OpenRCT2's "Terrain Surface"
// ... "Climate" (11 to 20); "" for values above 20.
const char* ObjectTypeText(uint32_t type);
// "RCT2", "WW", "TT", "custom", "RCT1", "AA", "LL", "OpenRCT2"; "??" for Unknown and
// anything else.
const char* ObjectSourceText(int32_t source);

// Decodes `length` chunk bytes with `encoding` into `out` (replacing its contents and
// sizing it to the decoded length). False on any failure; `out` is then unspecified.
// Reads nothing outside the chunk. A chunk of length 0 always fails. Every encoding but
// Uncompressed is bounded by kDecodeLimit. Safe to call from several threads at once.
bool DecodeChunk(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::vector<uint8_t>& out);

// False when a chunk of `length` bytes with `encoding` cannot decode whatever its bytes,
// which DecodeChunk then refuses too: length 0, an unknown encoding, Uncompressed beyond
// kLongestUncompressedChunk, Rotate from
// kDecodeLimit bytes on, and the run-length encodings beyond 2 x kDecodeLimit - 2 bytes
// (every code yields at least half as many bytes as it takes, and their output stays
// below kDecodeLimit). So no more of a file than that need be read to decode it.
bool ChunkLengthDecodable(uint8_t encoding, uint32_t length);
constexpr uint64_t kLongestRunLengthChunk = 2 * uint64_t(kDecodeLimit) - 2;
// The longest Uncompressed chunk that is checked: far beyond any object's (the game's own
// hold well under 8 MiB), and read and hashed in about half a second. A longer one is
// refused before it is read, so that no file holds a check up for long.
constexpr uint32_t kLongestUncompressedChunk = 128u * 1024 * 1024;

// The same decoding without the copy into a buffer of the caller's: `decoded` views the
// result where it was made, in this thread's working area (valid until this thread's
// next decode), or, for Uncompressed, the chunk itself. Empty on failure.
bool DecodeChunkView(uint8_t encoding, const uint8_t* chunk, uint32_t length, std::span<const uint8_t>& decoded);

// Storage of the caller's for decoded data that is to outlive the next decode (a scan
// that hashes several files' data together keeps them in one pool). The decoder asks
// for it once it knows the most that the result can take, and how much it likely takes.
class DecodeTarget {
public:
  // Room for at least `least` and at most `most` bytes (least <= most), and kDecodeSlack
  // bytes after them, which the decoder may overwrite as scratch; `given` tells how many
  // (least <= given <= most). Never asked for more than kLongestRunLengthChunk bytes. A
  // second call for the same chunk (when the data did not fit the first room) asks for
  // exactly the data's length; the first room must stay as it is until the decoding is
  // over, since the decoder copies the part it made there, unless the second room is the
  // first made longer (the same address).
  //
  // The first room may lie over the chunk itself, starting before it (the data is then
  // made over the chunk bytes already decoded): the decoder stays kInPlaceMargin bytes
  // behind the chunk bytes it has yet to read, and where it would come closer, it asks
  // for a second room for the data's length and the chunk bytes still to be read. That
  // room is either the first made longer, past whose data (and kDecodeSlack) the decoder
  // then moves those chunk bytes, or one that lies apart from the chunk.
  virtual uint8_t* Room(size_t least, size_t most, size_t& given) = 0;

protected:
  ~DecodeTarget() = default;
};
constexpr size_t kDecodeSlack = 256;
constexpr size_t kInPlaceMargin = 256;

// The same decoding as DecodeChunkView, the result written into `target`'s room (an
// Uncompressed chunk copied there) and `decoded` viewing it there. Empty on failure,
// when the room may hold scratch. The room is not asked for before the chunk is known to
// decode at all as far as its length tells (ChunkLengthDecodable); Rle and Rotate ask
// before decoding, RleRepeat after its run-length pass (in this thread's working area).
// Rle asks first for room for twice its chunk (image data seldom decodes to more), and
// only when its data turns out longer a second time, for the data's exact length (found
// from the rest of its codes), copies what it made there and goes on.
// How many bytes the data of a chunk likely decodes to, as DecodeChunkInto first asks
// for them: 0 when that is known only after a first pass (RleRepeat).
size_t LikelyDecodedSize(uint8_t encoding, uint32_t length);
bool DecodeChunkInto(uint8_t encoding, const uint8_t* chunk, uint32_t length, DecodeTarget& target,
                     std::span<const uint8_t>& decoded);

constexpr uint32_t kChecksumStart = 0xF369A75B;

// One step of the object checksum: XOR the byte into the low 8 bits, rotate left by 11.
constexpr uint32_t ChecksumStep(uint32_t state, uint8_t byte) {
  state ^= byte;
  return (state << 11) | (state >> 21);
}

// The checksum over byte 0 of flags, the 8 stored name bytes, then the decoded data.
// Gives exactly what ChecksumStep over those bytes one at a time gives.
uint32_t ObjectChecksum(uint8_t flagsByte0, const char name[kObjectNameLength],
                        const uint8_t* data, size_t size);

// The same checksum over decoded data that comes in pieces of any sizes.
class ObjectChecksumState {
public:
  ObjectChecksumState(uint8_t flagsByte0, const char name[kObjectNameLength]);
  void Add(const uint8_t* data, size_t size);
  // The checksum over everything added so far.
  uint32_t Value() const;

private:
  static constexpr size_t kBlock = 32;
  uint32_t state_;
  uint64_t fold_[kBlock / 8] = {};  // the XOR of every whole block so far
  uint8_t pending_[kBlock] = {};    // the bytes after the last whole block
  size_t pendingSize_ = 0;
};

// The white space that names and object texts lose at their end: blank, tab, 0x0A-0x0D.
constexpr bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || (c >= 0x0A && c <= 0x0D); }
constexpr std::string_view TrimTrailingSpace(std::string_view text) {
  while (!text.empty() && IsTrailingSpace(text.back())) text.remove_suffix(1);
  return text;
}

// How many characters of `text` stay when it is cut to at most `limit`: `limit`, or one
// fewer when the cut would fall between a CR and the LF after it, so that a line break
// is kept whole or not at all.
constexpr size_t CutLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  return (limit > 0 && text[limit - 1] == '\r' && text[limit] == '\n') ? limit - 1 : limit;
}

// The name rule: up to the first zero byte, trailing white space (blank, tab, 0x0A-0x0D)
// removed; then 1 to 8 characters, the first above 0x20, none below 0x20 or above 0x7F,
// none of \ / : * ? " < >.
bool IsValidObjectName(const char* text);

}  // namespace quarvel
