#include "objfile/ObjectLayout.h"

#include <cstring>
#include <span>
#include <string>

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

// A cursor over the decoded data. Every step checks that it stays inside the data; a
// step that would leave it fails and the walk ends there.
class Walker {
public:
  explicit Walker(std::span<const uint8_t> data) : data_(data) {}

  size_t Position() const { return pos_; }
  bool Has(size_t count) const { return count <= data_.size() - pos_; }
  bool Skip(size_t count) {
    if (!Has(count)) return false;
    pos_ += count;
    return true;
  }
  bool Byte(uint8_t& out) {
    if (!Has(1)) return false;
    out = data_[pos_++];
    return true;
  }
  bool U16(uint16_t& out) {
    if (!Has(2)) return false;
    out = ReadU16(data_, pos_);
    pos_ += 2;
    return true;
  }
  bool PeekU16(uint16_t& out) const {
    if (!Has(2)) return false;
    out = ReadU16(data_, pos_);
    return true;
  }
  bool PeekU32(uint32_t& out) const {
    if (!Has(4)) return false;
    out = ReadU32(data_, pos_);
    return true;
  }
  // A zero-terminated string from the position; false when no zero follows in the data.
  bool String(std::string_view& out) {
    const uint8_t* begin = data_.data() + pos_;
    const void* zero = std::memchr(begin, 0, data_.size() - pos_);
    if (zero == nullptr) return false;
    size_t length = static_cast<const uint8_t*>(zero) - begin;
    out = std::string_view(reinterpret_cast<const char*>(begin), length);
    pos_ += length + 1;
    return true;
  }

private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Adds the matching strings of one table to `text`. False when the table runs past the
// end of the data; the strings completed before that point have been added.
bool CollectStringTable(Walker& walk, int32_t language, std::string& text) {
  for (;;) {
    uint8_t languageByte = 0;
    if (!walk.Byte(languageByte)) return false;
    if (languageByte == kEndOfTable) return true;
    std::string_view s;
    if (!walk.String(s)) return false;
    if (languageByte != language) continue;
    // Once the text is trimmed and holds the stored length, further strings can only
    // change what lies past the cut, so they are not kept.
    if (text.size() >= kMaxStringText) continue;
    if (!text.empty()) text += "\r\n";
    text += s;
    text.resize(TrimTrailingSpace(text).size());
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

bool SkipSmallSceneryPart(Walker& walk, std::span<const uint8_t> data) {
  if ((data[6] & kSmallSceneryRunFlag) == 0) return true;
  for (;;) {
    uint8_t b = 0;
    if (!walk.Byte(b)) return false;
    if (b == 0xFF) return true;
  }
}

bool SkipLargeSceneryPart(Walker& walk, std::span<const uint8_t> data) {
  if ((data[7] & kLargeSceneryBlockFlag) != 0 && !walk.Skip(kLargeSceneryBlockSize)) return false;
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

bool SkipTypeSpecificPart(uint32_t type, Walker& walk, std::span<const uint8_t> data) {
  switch (type) {
    case RideShop: return SkipRideShopPart(walk);
    case SmallScenery: return SkipSmallSceneryPart(walk, data);
    case LargeScenery: return SkipLargeSceneryPart(walk, data);
    case SceneryGroup: return SkipSceneryGroupPart(walk);
    default: return true;
  }
}

void StoreText(const std::string& text, char (&stringText)[255]) {
  if (text.empty()) return;
  size_t length = text.size() < kMaxStringText ? text.size() : kMaxStringText;
  std::memcpy(stringText, text.data(), length);
  stringText[length] = '\0';
}

}  // namespace

const ObjectLayout* ObjectLayoutOf(uint32_t type) {
  return type < kObjectTypeCount ? &kLayouts[type] : nullptr;
}

void ScanObjectLayout(uint32_t type, const uint8_t* data, uint32_t size, int32_t language,
                      char (&stringText)[255], int32_t& imageCount, uint32_t& imageDirectoryOffset) {
  const ObjectLayout* layout = ObjectLayoutOf(type);
  if (layout == nullptr || data == nullptr) return;
  std::span<const uint8_t> bytes(data, size);
  Walker walk(bytes);
  // The fixed part must be whole: the flag bytes of types 1 and 2 are read from it.
  if (!walk.Skip(layout->fixedSize)) return;

  std::string text;
  bool whole = true;
  for (uint32_t table = 0; table < layout->stringTables && whole; ++table)
    whole = CollectStringTable(walk, language, text);
  StoreText(text, stringText);
  if (!whole) return;

  if (layout->hasBlock16 && !walk.Skip(kBlock16Size)) return;
  if (!SkipTypeSpecificPart(type, walk, bytes)) return;
  if (!layout->hasImages) return;

  uint32_t count = 0;
  if (!walk.PeekU32(count)) return;
  if (count >= 1 && count < static_cast<uint32_t>(kMaxImageCount)) {
    imageCount = static_cast<int32_t>(count);
    imageDirectoryOffset = static_cast<uint32_t>(walk.Position());
  }
}

}  // namespace quarvel
