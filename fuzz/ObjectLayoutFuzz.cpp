// ScanObjectLayout on any decoded data: byte 0 chooses the type (its low 4 bits, so the
// types above 10 come up too), byte 1 the language, the rest is the data.
//
// The three outputs are compared with a plain walk written from the layout's rules, which
// reads through a bounds-checked accessor and ends where the data ends: the text collected
// up to that point stays, and no image directory is set.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "objfile/ObjectLayout.h"

using namespace quarvel;

namespace {

struct PlainRow {
  size_t fixed;
  int tables;
  bool block16;
  bool images;
};
constexpr PlainRow kRows[11] = {
    {450, 3, false, true}, {28, 1, true, true}, {26, 1, true, true}, {14, 1, true, true},
    {12, 1, true, true},   {14, 1, false, true}, {14, 1, true, true}, {270, 1, false, true},
    {8, 1, false, true},   {16, 1, false, true}, {8, 3, false, false},
};

struct PlainResult {
  std::string text;
  bool images = false;
  uint32_t count = 0;
  uint32_t offset = 0;
};

class PlainWalk {
public:
  PlainWalk(std::span<const uint8_t> data, int32_t language) : data_(data), language_(language) {}

  PlainResult Run(uint32_t type) {
    PlainResult result;
    if (type > 10) return result;
    const PlainRow& row = kRows[type];
    p_ = row.fixed;
    if (p_ > data_.size()) return result;
    for (int t = 0; t < row.tables; ++t) {
      if (!Table(result.text)) return result;
    }
    if (row.block16 && !Advance(16)) return result;
    if (!TypePart(type)) return result;
    if (!row.images) return result;
    const std::optional<uint32_t> count = U32(p_);
    if (count && *count >= 1 && *count < 32767) {
      result.images = true;
      result.count = *count;
      result.offset = uint32_t(p_);
    }
    return result;
  }

private:
  std::optional<uint8_t> At(size_t i) const {
    if (i >= data_.size()) return std::nullopt;
    return data_[i];
  }
  std::optional<uint32_t> U16(size_t i) const {
    const auto a = At(i), b = At(i + 1);
    if (!a || !b) return std::nullopt;
    return uint32_t(*a) | (uint32_t(*b) << 8);
  }
  std::optional<uint32_t> U32(size_t i) const {
    const auto lo = U16(i), hi = U16(i + 2);
    if (!lo || !hi) return std::nullopt;
    return *lo | (*hi << 16);
  }
  bool Advance(size_t n) {
    if (n > data_.size() - p_) return false;
    p_ += n;
    return true;
  }

  static bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  }

  bool Table(std::string& text) {
    for (;;) {
      const auto b = At(p_);
      if (!b) return false;
      if (*b == 0xFF) {
        ++p_;
        return true;
      }
      std::string s;
      size_t i = p_ + 1;
      for (;; ++i) {
        const auto c = At(i);
        if (!c) return false;
        if (*c == 0) break;
        s += char(*c);
      }
      p_ = i + 1;
      if (int32_t(*b) != language_) continue;
      if (!text.empty()) text += "\r\n";
      text += s;
      while (!text.empty() && Blank(text.back())) text.pop_back();
    }
  }

  bool TypePart(uint32_t type) {
    switch (type) {
      case 0: {
        const auto c = At(p_);
        if (!c) return false;
        ++p_;
        if (!Advance(3 * size_t(*c == 0xFF ? 32 : *c))) return false;
        for (int list = 0; list < 4; ++list) {
          const auto l = At(p_);
          if (!l) return false;
          ++p_;
          size_t length = *l;
          if (*l == 0xFF) {
            const auto m = U16(p_);
            if (!m) return false;
            p_ += 2;
            length = *m;
          }
          if (!Advance(length)) return false;
        }
        return true;
      }
      case 1: {
        if ((data_[6] & 0x10) == 0) return true;
        for (;;) {
          const auto b = At(p_);
          if (!b) return false;
          ++p_;
          if (*b == 0xFF) return true;
        }
      }
      case 2: {
        if ((data_[7] & 0x04) != 0 && !Advance(1038)) return false;
        for (;;) {
          const auto next = U16(p_);
          if (!next) return false;
          if (*next == 0xFFFF) return Advance(2);
          if (!Advance(9)) return false;
        }
      }
      case 7:
        for (;;) {
          const auto b = At(p_);
          if (!b) return false;
          if (*b == 0xFF) return Advance(1);
          if (!Advance(16)) return false;
        }
      default: return true;
    }
  }

  std::span<const uint8_t> data_;
  int32_t language_;
  size_t p_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t type = data[0] & 0x0F;
  const int32_t language = FuzzLanguage(data[1]);
  const std::span<const uint8_t> decoded(data + 2, size - 2);

  // Values the walk must leave alone when it finds nothing.
  char stringText[255];
  std::memset(stringText, 0x55, sizeof stringText);
  std::strcpy(stringText, "#");
  int32_t imageCount = -7;
  uint32_t imageDirectoryOffset = 0xDEADBEEF;
  ScanObjectLayout(type, decoded.data(), uint32_t(decoded.size()), language, stringText, imageCount,
                   imageDirectoryOffset);

  const PlainResult expected = PlainWalk(decoded, language).Run(type);
  // Cut to 254 characters, before a CR LF pair that the cut would split.
  const std::string& full = expected.text;
  const size_t cut = full.size() > 254 && full[253] == '\r' && full[254] == '\n' ? 253 : 254;
  const std::string wantText = full.empty() ? std::string("#") : full.substr(0, cut);
  FuzzCheck(strnlen(stringText, sizeof stringText) < sizeof stringText, "stringText stays terminated");
  FuzzCheck(wantText == stringText, "stringText holds the text of the chosen language");
  if (expected.images) {
    FuzzCheck(imageCount == int32_t(expected.count), "imageCount is the directory's count");
    FuzzCheck(imageDirectoryOffset == expected.offset, "imageDirectoryOffset is where the directory is");
  } else {
    FuzzCheck(imageCount == -7 && imageDirectoryOffset == 0xDEADBEEF, "no directory leaves both alone");
  }
  return 0;
}
