// OpenRCT2 parks (.park): a 64-byte header (magic "PARK", versions, chunk count, sizes,
// compression, a hash of the payload), a table of chunks (id, offset and length within
// the decoded payload) and the payload, stored plain, as gzip or as zstd. The objects
// chunk names what the park needs; the packed-objects chunk carries object files.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "park/Decompress.h"
#include "park/ParkEntry.h"
#include "park/ParkReading.h"

namespace quarvel {

namespace {

constexpr size_t kHeaderSize = 64;
constexpr size_t kTableEntrySize = 20;
constexpr uint32_t kMagic = 0x4B524150;  // "PARK"
constexpr uint32_t kObjectsChunk = 0x02;
constexpr uint32_t kPackedChunk = 0x80;
constexpr uint64_t kMaxPayload = 1024ull * 1024 * 1024;

uint64_t ReadU64(std::span<const uint8_t> b, size_t at) { return ReadU32(b, at) | (uint64_t(ReadU32(b, at + 4)) << 32); }

// The payload's hash: 64-bit FNV-1a over 8-byte little-endian words, a last partial
// word padded with zeros.
class PayloadHash {
public:
  void Add(std::span<const uint8_t> bytes) {
    size_t at = 0;
    while (at < bytes.size() && filled_ != 0) Put(bytes[at++]);
    for (; bytes.size() - at >= 8; at += 8) {
      word_ = ReadU32(bytes, at) | (uint64_t(ReadU32(bytes, at + 4)) << 32);
      Step();
    }
    while (at < bytes.size()) Put(bytes[at++]);
  }
  uint64_t Finish() {
    if (filled_ > 0) Step();
    return hash_;
  }

private:
  void Put(uint8_t b) {
    word_ |= uint64_t(b) << (8 * filled_);
    if (++filled_ == 8) Step();
  }
  void Step() {
    hash_ = (hash_ ^ word_) * 0x00000100000001B3ull;
    word_ = 0;
    filled_ = 0;
  }
  uint64_t hash_ = 0xCBF29CE484222325ull;
  uint64_t word_ = 0;
  unsigned filled_ = 0;
};

// A chunk of the payload that the reader keeps, filled as the payload goes by.
struct KeptChunk {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool present = false;
  std::vector<uint8_t> bytes;

  void Take(uint64_t pieceAt, std::span<const uint8_t> piece) {
    if (!present) return;
    const uint64_t begin = std::max(pieceAt, offset);
    const uint64_t end = std::min(pieceAt + piece.size(), offset + length);
    if (begin >= end) return;
    bytes.insert(bytes.end(), piece.begin() + std::ptrdiff_t(begin - pieceAt), piece.begin() + std::ptrdiff_t(end - pieceAt));
  }
};

// Reads the objects and packed-objects chunks in order; every read is checked.
class ChunkReader {
public:
  explicit ChunkReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool U32(uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = ReadU32(bytes_, at_);
    at_ += 4;
    return true;
  }
  bool Raw(size_t count, std::span<const uint8_t>& out) {
    if (bytes_.size() - at_ < count) return false;
    out = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }
  bool Text(std::string& out) {
    if (Left() == 0) return false;
    const auto* begin = bytes_.data() + at_;
    const auto* end = static_cast<const uint8_t*>(std::memchr(begin, 0, bytes_.size() - at_));
    if (!end) return false;
    out.assign(reinterpret_cast<const char*>(begin), size_t(end - begin));
    at_ += out.size() + 1;
    return true;
  }
  size_t Left() const { return bytes_.size() - at_; }

private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

const char* DamageText(DecompressResult result) {
  switch (result) {
    case DecompressResult::Corrupt: return "its compressed data is corrupt";
    case DecompressResult::Truncated: return "its compressed data is cut short";
    case DecompressResult::TooLong: return "its data is longer than its header says";
    case DecompressResult::TooShort: return "its data is shorter than its header says";
    case DecompressResult::Done: break;
  }
  return "";
}

// The object lists. False with `damage` set when they cannot be read to their end;
// `trailing` tells how many bytes follow them.
bool ReadObjectsChunk(std::span<const uint8_t> chunk, NeedsCollector& needs, std::string& damage, size_t& trailing,
                      uint64_t& ignored) {
  ChunkReader reader(chunk);
  // The entries of each type so far, empty slots included: an entry's place in its list
  // is its index, and OpenRCT2 ignores those past its limit.
  std::map<uint32_t, uint64_t> placed;
  auto fail = [&damage](std::string text) {
    damage = std::move(text);
    return false;
  };
  uint32_t lists = 0;
  if (!reader.U32(lists) || lists > 0xFFFF) return fail("its object lists cannot be read");
  for (uint32_t l = 0; l < lists; ++l) {
    uint32_t type = 0, count = 0;
    if (!reader.U32(type) || type > 0xFFFF || !reader.U32(count)) return fail("its object lists are cut short");
    uint64_t& place = placed[type];
    for (uint32_t i = 0; i < count; ++i, ++place) {
      uint32_t kind = 0;
      if (!reader.U32(kind)) return fail("its object lists are cut short");
      if (kind == 0) continue;  // an empty slot
      const bool taken = place < kMaxObjectsOfAType;
      if (!taken) ++ignored;
      if (kind == 1) {
        std::span<const uint8_t> entry;
        if (!reader.Raw(kEntrySize, entry)) return fail("its object lists are cut short");
        if (taken) needs.AddEntry(entry.data(), true, type);
      } else if (kind == 2) {
        std::string identifier, version;
        if (!reader.Text(identifier) || !reader.Text(version)) return fail("its object lists are cut short");
        if (taken) needs.AddIdentifier(type, std::move(identifier), std::move(version));
      } else {
        return fail(Format("its object lists hold an unknown kind of entry (%u)", unsigned(kind)));
      }
    }
  }
  trailing = reader.Left();
  return true;
}

// The packed objects, each checked as it is read. False with `damage` set when they cannot
// be read to their end (those read before stay).
bool ReadPackedChunk(std::span<const uint8_t> chunk, const VerifyOptions& options, ParkFile& park, std::string& damage) {
  ChunkReader reader(chunk);
  auto fail = [&damage](std::string text) {
    damage = std::move(text);
    return false;
  };
  uint32_t count = 0;
  if (!reader.U32(count)) return fail("its packed objects cannot be read");
  for (uint32_t i = 0; i < count; ++i) {
    if (park.packed.size() == kMaxPackedObjects)
      return fail(Format("it carries %u objects, more than any park carries; the first %zu are read", unsigned(count),
                         kMaxPackedObjects));
    uint32_t kind = 0, size = 0;
    PackedObject packed;
    std::span<const uint8_t> entry, file;
    if (!reader.U32(kind)) return fail("its packed objects are cut short");
    if (kind == 0) {
      if (!reader.Raw(kEntrySize, entry)) return fail("its packed objects are cut short");
      packed.kind = PackedKind::Dat;
      packed.entry = EntryAt(entry.data());
    } else if (kind == 1) {
      if (!reader.Text(packed.identifier)) return fail("its packed objects are cut short");
      packed.kind = PackedKind::ParkObj;
    } else {
      return fail(Format("packed object %u is of an unknown kind (%u)", unsigned(i + 1), unsigned(kind)));
    }
    if (!reader.U32(size) || !reader.Raw(size, file)) return fail("its packed objects are cut short");
    packed.bytes.assign(file.begin(), file.end());
    if (packed.kind == PackedKind::Dat) CheckPackedObject(packed, options);
    park.packed.push_back(std::move(packed));
  }
  return true;
}

}  // namespace

bool ReadOpenRct2Park(std::span<const uint8_t> bytes, const VerifyOptions& options, ParkRead& out) {
  if (bytes.size() < 4 || ReadU32(bytes, 0) != kMagic) return false;
  ParkFile& park = out.park;
  park.kind = ParkKind::OpenRct2Park;
  if (bytes.size() < kHeaderSize)
    return RefuseRead(out, ParkRefusal::Damaged, "The OpenRCT2 park is damaged: its header is cut short.");
  park.formatVersion = ReadU32(bytes, 4);
  park.minimumVersion = ReadU32(bytes, 8);
  const uint32_t chunkCount = ReadU32(bytes, 12);
  const uint64_t payloadSize = ReadU64(bytes, 16);
  const uint32_t compression = ReadU32(bytes, 24);
  const uint64_t storedSize = ReadU64(bytes, 28);
  park.storedChecksum = ReadU64(bytes, 36);

  if (park.minimumVersion > kParkReaderVersion)
    return RefuseRead(out, ParkRefusal::NewerOpenRct2,
                      Format("The park needs a newer OpenRCT2: it is of park format version %u and needs a reader of "
                             "at least version %u; this reader knows versions up to %u.",
                             unsigned(park.formatVersion), unsigned(park.minimumVersion), unsigned(kParkReaderVersion)));
  if (park.formatVersion > kParkReaderVersion)
    AddParkProblem(park, Warning,
                   Format("The park was saved by a newer OpenRCT2 (park format version %u) in a form this reader "
                          "still reads.", unsigned(park.formatVersion)));
  if (compression > 2)
    return RefuseRead(out, ParkRefusal::Damaged,
                      Format("The OpenRCT2 park is damaged: its compression (%u) is unknown.", unsigned(compression)));
  park.compression = ParkCompression(compression);
  const uint64_t payloadAt = kHeaderSize + uint64_t(chunkCount) * kTableEntrySize;
  if (payloadAt > bytes.size())
    return RefuseRead(out, ParkRefusal::Damaged, "The OpenRCT2 park is damaged: its chunk table is cut short.");
  if (storedSize > bytes.size() - payloadAt)
    return RefuseRead(out, ParkRefusal::Damaged, "The OpenRCT2 park is damaged: its data is cut short.");
  if (storedSize < bytes.size() - payloadAt)
    AddParkProblem(park, Warning,
                   Format("%llu bytes follow the park's data.",
                          static_cast<unsigned long long>(bytes.size() - payloadAt - storedSize)));
  if (compression == 0 && storedSize != payloadSize)
    return RefuseRead(out, ParkRefusal::Damaged,
                      "The OpenRCT2 park is damaged: its data is not as long as its header says.");
  if (payloadSize > kMaxPayload)
    return RefuseRead(out, ParkRefusal::TooLarge, "The OpenRCT2 park's data is larger than any park's can be.");

  // The chunk table: the first entry of an id counts.
  KeptChunk objects, packedChunk;
  for (uint32_t i = 0; i < chunkCount; ++i) {
    const size_t at = kHeaderSize + size_t(i) * kTableEntrySize;
    const uint32_t id = ReadU32(bytes, at);
    const uint64_t offset = ReadU64(bytes, at + 4), length = ReadU64(bytes, at + 12);
    if (offset > payloadSize || length > payloadSize - offset)
      return RefuseRead(out, ParkRefusal::Damaged,
                        Format("The OpenRCT2 park is damaged: its chunk %02X lies outside its data.", unsigned(id)));
    KeptChunk* kept = id == kObjectsChunk ? &objects : id == kPackedChunk ? &packedChunk : nullptr;
    if (kept && !kept->present) *kept = {offset, length, true, {}};
  }
  if (!objects.present)
    return RefuseRead(out, ParkRefusal::Damaged, "The OpenRCT2 park is damaged: it has no list of objects.");
  // Kept whole while the payload goes by: no real park's come near these.
  if (objects.length > kMaxObjectsChunkSize)
    return RefuseRead(out, ParkRefusal::TooLarge,
                      Format("The OpenRCT2 park's object lists take %llu bytes, more than any park's (at most %llu).",
                             static_cast<unsigned long long>(objects.length),
                             static_cast<unsigned long long>(kMaxObjectsChunkSize)));
  if (packedChunk.present && packedChunk.length > kMaxPackedChunkSize)
    return RefuseRead(out, ParkRefusal::TooLarge,
                      Format("The OpenRCT2 park's packed objects take %llu bytes, more than any park's (at most %llu).",
                             static_cast<unsigned long long>(packedChunk.length),
                             static_cast<unsigned long long>(kMaxPackedChunkSize)));

  // The payload goes by once: hashed, and the two chunks kept.
  PayloadHash hash;
  uint64_t produced = 0;
  const PayloadSink sink = [&](std::span<const uint8_t> piece) {
    hash.Add(piece);
    objects.Take(produced, piece);
    packedChunk.Take(produced, piece);
    produced += piece.size();
  };
  const std::span<const uint8_t> stored = bytes.subspan(size_t(payloadAt), size_t(storedSize));
  DecompressResult result = DecompressResult::Done;
  if (compression == 0)
    sink(stored);
  else
    result = compression == 1 ? InflateGzip(stored, payloadSize, sink) : InflateZstd(stored, payloadSize, sink);
  if (result != DecompressResult::Done)
    return RefuseRead(out, ParkRefusal::Damaged, Format("The OpenRCT2 park is damaged: %s.", DamageText(result)));

  park.computedChecksum = hash.Finish();
  if (park.formatVersion == 0) {
    park.checksum = ChecksumResult::NotChecked;  // early files kept another kind of hash there
  } else {
    park.checksum = park.computedChecksum == park.storedChecksum ? ChecksumResult::Valid : ChecksumResult::Invalid;
    if (park.checksum == ChecksumResult::Invalid)
      AddParkProblem(park, Error,
                     Format("The park's data does not match its hash (stored %016llX, computed %016llX): OpenRCT2 "
                            "refuses to load it.",
                            static_cast<unsigned long long>(park.storedChecksum),
                            static_cast<unsigned long long>(park.computedChecksum)));
  }

  NeedsCollector needs(park);
  std::string damage;
  size_t trailing = 0;
  uint64_t ignored = 0;
  if (!ReadObjectsChunk(objects.bytes, needs, damage, trailing, ignored))
    return RefuseRead(out, ParkRefusal::Damaged, Format("The OpenRCT2 park is damaged: %s.", damage.c_str()));
  std::vector<uint8_t>().swap(objects.bytes);
  if (trailing > 0) AddParkProblem(park, Warning, Format("%zu bytes follow the park's object lists.", trailing));
  if (ignored > 0)
    AddParkProblem(park, Warning,
                   Format("%llu entries of its object lists lie past the %u of a type that OpenRCT2 takes; OpenRCT2 "
                          "ignores them, and they are not counted here.",
                          static_cast<unsigned long long>(ignored), unsigned(kMaxObjectsOfAType)));
  if (packedChunk.present && !ReadPackedChunk(packedChunk.bytes, options, park, damage)) {
    park.packedDamage = Format("The OpenRCT2 park is damaged: %s.", damage.c_str());
    AddParkProblem(park, Error, park.packedDamage);
  }
  return true;
}

}  // namespace quarvel
