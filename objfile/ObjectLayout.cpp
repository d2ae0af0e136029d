#include "objfile/ObjectLayout.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "objfile/DataPieces.h"
#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

constexpr ObjectLayout kLayouts[kObjectTypeCount] = {
    {450, 3, false, true},  // RideShop
    {28, 1, true, true},    // SmallScenery
    {26, 1, true, true},    // LargeScenery
    {14, 1, true, true},    // Walls
    {12, 1, true, true},    // Banners
    {14, 1, false, true},   // Paths
    {14, 1, true, true},    // PathItems
    {270, 1, false, true},  // SceneryGroup
    {8, 1, false, true},    // ParkEntrance
    {16, 1, false, true},   // Water
    {8, 3, false, false},   // ScenarioText
};

constexpr size_t kMaxStringText = 254;
constexpr uint8_t kEndOfTable = 0xFF;
constexpr size_t kBlock16Size = 16;
constexpr size_t kRideRecordSize = 3;
constexpr size_t kRideFullRecordCount = 32;  // what a count byte of 0xFF stands for
constexpr size_t kRideListCount = 4;
constexpr uint8_t kSmallSceneryRunFlag = 0x10;  // fixed-part byte 6
constexpr uint8_t kLargeSceneryBlockFlag = 0x04;  // fixed-part byte 7
constexpr size_t kLargeSceneryBlockSize = 1038;
constexpr size_t kLargeSceneryTileSize = 9;
constexpr size_t kSceneryGroupRecordSize = 16;

// A cursor over the decoded data, which comes in pieces. Every step checks that it stays
// inside the data; a step that would leave it (or reaches data that cannot be read) fails
// and the walk ends there.
class Walker {
public:
  explicit Walker(DataPieces& data) : data_(data), size_(data.Size()) {}

  uint64_t Position() const { return pos_; }
  bool Has(uint64_t count) const { return count <= size_ - pos_; }
  bool Skip(uint64_t count) {
    if (!Has(count)) return false;
    pos_ += count;
    return true;
  }
  bool Byte(uint8_t& out) {
    if (!CopyAt(pos_, &out, 1)) return false;
    ++pos_;
    return true;
  }
  bool U16(uint16_t& out) {
    if (!PeekU16(out)) return false;
    pos_ += 2;
    return true;
  }
  bool PeekU16(uint16_t& out) {
    uint8_t b[2];
    if (!CopyAt(pos_, b, 2)) return false;
    out = ReadU16(b, 0);
    return true;
  }
  bool PeekU32(uint32_t& out) {
    uint8_t b[4];
    if (!CopyAt(pos_, b, 4)) return false;
    out = ReadU32(b, 0);
    return true;
  }
  // The byte at `at` from the start of the data.
  bool ByteAt(uint64_t at, uint8_t& out) { return CopyAt(at, &out, 1); }

  // Moves past a zero-terminated string from the position. Keeps its first `keep` bytes
  // in `kept` and tells its length without trailing white space in `trimmedLength` (both
  // when given). False when no zero follows in the data.
  bool String(size_t keep, std::string* kept, uint64_t* trimmedLength) {
    if (kept) kept->clear();
    if (trimmedLength) *trimmedLength = 0;
    for (uint64_t at = pos_;;) {
      const std::span<const uint8_t> piece = PieceAt(at);
      if (piece.empty()) return false;
      const void* zero = std::memchr(piece.data(), 0, piece.size());
      const size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - piece.data()) : piece.size();
      if (kept && kept->size() < keep)
        kept->append(reinterpret_cast<const char*>(piece.data()), std::min(length, keep - kept->size()));
      if (trimmedLength) {
        for (size_t i = length; i > 0; --i) {
          if (!IsTrailingSpace(char(piece[i - 1]))) {
            *trimmedLength = at - pos_ + i;
            break;
          }
        }
      }
      at += length;
      if (zero) {
        pos_ = at + 1;
        return true;
      }
    }
  }

private:
  // The data from `at` on, as far as the piece that holds it goes; empty at the end.
  std::span<const uint8_t> PieceAt(uint64_t at) {
    if (at >= size_) return {};
    if (at < pieceAt_ || at - pieceAt_ >= piece_.size()) {
      piece_ = data_.From(at);
      pieceAt_ = at;
    }
    return piece_.subspan(size_t(at - pieceAt_));
  }
  bool CopyAt(uint64_t at, uint8_t* out, size_t count) {
    if (at > size_ || count > size_ - at) return false;
    // Most steps stay inside the piece at hand (all of the data when it is in memory).
    if (at >= pieceAt_ && at - pieceAt_ + count <= piece_.size()) {
      std::memcpy(out, piece_.data() + (at - pieceAt_), count);
      return true;
    }
    while (count > 0) {
      const std::span<const uint8_t> piece = PieceAt(at);
      if (piece.empty()) return false;
      const size_t n = std::min(count, piece.size());
      std::memcpy(out, piece.data(), n);
      out += n;
      at += n;
      count -= n;
    }
    return true;
  }

  DataPieces& data_;
  const uint64_t size_;
  uint64_t pos_ = 0;
  std::span<const uint8_t> piece_;
  uint64_t pieceAt_ = 0;
};

// Adds the matching strings of one table to `text`. False when the table runs past the
// end of the data; the strings completed before that point have been added. `text` is
// kept trimmed of trailing white space, and never longer than kKeptText: one character
// past the stored length, where a cut between CR and LF shows.
constexpr size_t kKeptText = kMaxStringText + 1;
bool CollectStringTable(Walker& walk, int32_t language, std::string& text) {
  for (;;) {
    uint8_t languageByte = 0;
    if (!walk.Byte(languageByte)) return false;
    if (languageByte == kEndOfTable) return true;
    // Once the text holds the stored length, further strings can only change what lies
    // past the cut, so they are not kept.
    if (languageByte != language || text.size() >= kMaxStringText) {
      if (!walk.String(0, nullptr, nullptr)) return false;
      continue;
    }
    const size_t separator = text.empty() ? 0 : 2;  // CR LF between the strings
    std::string kept;
    uint64_t trimmed = 0;
    if (!walk.String(kKeptText - text.size() - separator, &kept, &trimmed)) return false;
    if (trimmed == 0) continue;  // nothing but white space: trimmed away with its line break
    if (separator) text += "\r\n";
    text.append(kept, 0, size_t(std::min<uint64_t>(trimmed, kept.size())));
  }
}

bool SkipRideShopPart(Walker& walk) {
  uint8_t count = 0;
  if (!walk.Byte(count)) return false;
  size_t records = count == 0xFF ? kRideFullRecordCount : count;
  if (!walk.Skip(records * kRideRecordSize)) return false;
  for (size_t list = 0; list < kRideListCount; ++list) {
    uint8_t length = 0;
    if (!walk.Byte(length)) return false;
    size_t listLength = length;
    if (length == 0xFF) {
      uint16_t longLength = 0;
      if (!walk.U16(longLength)) return false;
      listLength = longLength;
    }
    if (!walk.Skip(listLength)) return false;
  }
  return true;
}

bool SkipSmallSceneryPart(Walker& walk) {
  uint8_t flags = 0;
  if (!walk.ByteAt(6, flags)) return false;
  if ((flags & kSmallSceneryRunFlag) == 0) return true;
  for (;;) {
    uint8_t b = 0;
    if (!walk.Byte(b)) return false;
    if (b == 0xFF) return true;
  }
}

bool SkipLargeSceneryPart(Walker& walk) {
  uint8_t flags = 0;
  if (!walk.ByteAt(7, flags)) return false;
  if ((flags & kLargeSceneryBlockFlag) != 0 && !walk.Skip(kLargeSceneryBlockSize)) return false;
  for (;;) {
    uint16_t next = 0;
    if (!walk.PeekU16(next)) return false;
    if (next == 0xFFFF) return walk.Skip(2);
    if (!walk.Skip(kLargeSceneryTileSize)) return false;
  }
}

bool SkipSceneryGroupPart(Walker& walk) {
  for (;;) {
    uint8_t first = 0;
    if (!walk.Byte(first)) return false;
    if (first == 0xFF) return true;
    if (!walk.Skip(kSceneryGroupRecordSize - 1)) return false;
  }
}

bool SkipTypeSpecificPart(uint32_t type, Walker& walk) {
  switch (type) {
    case RideShop: return SkipRideShopPart(walk);
    case SmallScenery: return SkipSmallSceneryPart(walk);
    case LargeScenery: return SkipLargeSceneryPart(walk);
    case SceneryGroup: return SkipSceneryGroupPart(walk);
    default: return true;
  }
}

void StoreText(const std::string& text, char (&stringText)[255]) {
  if (text.empty()) return;
  const size_t length = CutLength(text, kMaxStringText);
  std::memcpy(stringText, text.data(), length);
  stringText[length] = '\0';
}

}  // namespace

const ObjectLayout* ObjectLayoutOf(uint32_t type) {
  return type < kObjectTypeCount ? &kLayouts[type] : nullptr;
}

void ScanObjectLayout(uint32_t type, DataPieces& data, int32_t language, char (&stringText)[255],
                      int32_t& imageCount, uint32_t& imageDirectoryOffset) {
  const ObjectLayout* layout = ObjectLayoutOf(type);
  if (layout == nullptr) return;
  Walker walk(data);
  // The fixed part must be whole: the flag bytes of types 1 and 2 are read from it.
  if (!walk.Skip(layout->fixedSize)) return;

  std::string text;
  bool whole = true;
  for (uint32_t table = 0; table < layout->stringTables && whole; ++table)
    whole = CollectStringTable(walk, language, text);
  StoreText(text, stringText);
  if (!whole) return;

  if (layout->hasBlock16 && !walk.Skip(kBlock16Size)) return;
  if (!SkipTypeSpecificPart(type, walk)) return;
  if (!layout->hasImages) return;

  uint32_t count = 0;
  if (!walk.PeekU32(count)) return;
  // The offset is stored in 32 bits: a directory further in than that is not taken.
  if (count >= 1 && count < static_cast<uint32_t>(kMaxImageCount) && walk.Position() <= UINT32_MAX) {
    imageCount = static_cast<int32_t>(count);
    imageDirectoryOffset = static_cast<uint32_t>(walk.Position());
  }
}

void ScanObjectLayout(uint32_t type, const uint8_t* data, uint32_t size, int32_t language,
                      char (&stringText)[255], int32_t& imageCount, uint32_t& imageDirectoryOffset) {
  if (data == nullptr) return;
  MemoryPieces pieces(std::span<const uint8_t>(data, size));
  ScanObjectLayout(type, pieces, language, stringText, imageCount, imageDirectoryOffset);
}

}  // namespace quarvel
