#include "kit/ObjectBuilder.h"

#include <array>
#include <stdexcept>

#include "objfile/ObjectLayout.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"

namespace quarvel {

namespace {

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

const ObjectLayout& LayoutOrThrow(uint32_t type) {
  const ObjectLayout* layout = ObjectLayoutOf(type);
  if (layout == nullptr) throw std::invalid_argument("object type above 10");
  return *layout;
}

// The empty type-specific part that fits the fixed part's flag bits.
std::vector<uint8_t> EmptyTypeSpecific(uint32_t type, const std::vector<uint8_t>& fixed) {
  switch (type) {
    case RideShop: return RideShopPart(0);
    case SmallScenery: return (fixed[6] & 0x10) ? SmallSceneryPart({}) : std::vector<uint8_t>{};
    case LargeScenery: return LargeSceneryPart((fixed[7] & 0x04) != 0, 0);
    case SceneryGroup: return SceneryGroupPart(0);
    default: return {};
  }
}

// Bytes that never form an end mark of the parts they fill.
std::vector<uint8_t> Filler(size_t count, uint8_t seed) {
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = uint8_t((seed + i * 7) % 0xF0);
  return out;
}

uint32_t Checksum(uint8_t flagsByte0, const std::string& name8, const std::vector<uint8_t>& data) {
  uint32_t state = kChecksumStart;
  state = ChecksumStep(state, flagsByte0);
  for (size_t i = 0; i < kObjectNameLength; ++i)
    state = ChecksumStep(state, i < name8.size() ? uint8_t(name8[i]) : uint8_t(' '));
  for (uint8_t b : data) state = ChecksumStep(state, b);
  return state;
}

}  // namespace

std::vector<uint8_t> EncodeBitmapImage(const std::vector<uint8_t>& pixels) { return pixels; }

std::vector<uint8_t> EncodeRunLengthImage(const std::vector<uint8_t>& pixels, int width, int height) {
  if (width < 0 || height < 0 || pixels.size() != size_t(width) * size_t(height))
    throw std::invalid_argument("pixel count does not match width x height");
  std::vector<uint8_t> rows;
  std::vector<uint16_t> offsets;
  const size_t tableSize = 2 * size_t(height);
  for (int y = 0; y < height; ++y) {
    size_t rowStart = tableSize + rows.size();
    if (rowStart > 0xFFFF) throw std::invalid_argument("row offset past 65535");
    offsets.push_back(uint16_t(rowStart));
    const uint8_t* row = pixels.data() + size_t(y) * size_t(width);
    size_t lastRunAt = rows.size();
    bool anyRun = false;
    for (int x = 0; x < width;) {
      if (row[x] == 0) { ++x; continue; }
      int length = 0;
      while (x + length < width && row[x + length] != 0 && length < 127) ++length;
      if (x > 255) throw std::invalid_argument("run starts past column 255");
      lastRunAt = rows.size();
      anyRun = true;
      rows.push_back(uint8_t(length));
      rows.push_back(uint8_t(x));
      rows.insert(rows.end(), row + x, row + x + length);
      x += length;
    }
    if (anyRun) {
      rows[lastRunAt] |= 0x80;
    } else {
      rows.push_back(0x80);
      rows.push_back(0x00);
    }
  }
  std::vector<uint8_t> out;
  for (uint16_t offset : offsets) PutU16(out, offset);
  Append(out, rows);
  return out;
}

KitImage BitmapImage(int width, int height, const std::vector<uint8_t>& pixels) {
  KitImage image;
  image.width = int16_t(width);
  image.height = int16_t(height);
  image.flags = 1;
  image.data = EncodeBitmapImage(pixels);
  return image;
}

KitImage RunLengthImage(int width, int height, const std::vector<uint8_t>& pixels) {
  KitImage image;
  image.width = int16_t(width);
  image.height = int16_t(height);
  image.flags = 5;
  image.data = EncodeRunLengthImage(pixels, width, height);
  return image;
}

std::vector<uint8_t> PatternPixels(int width, int height, uint32_t seed) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t v = (seed * 31u + uint32_t(x) * 7u + uint32_t(y) * 13u) % 246u + 10u;
      // Column 0 and every fifth pixel of a diagonal stay transparent.
      bool hole = x == 0 || (x + y + seed) % 5 == 0;
      pixels[size_t(y) * size_t(width) + size_t(x)] = hole ? 0 : uint8_t(v);
    }
  return pixels;
}

void SetFixedByte(KitObject& object, size_t index, uint8_t value) {
  object.fixedPart.resize(LayoutOrThrow(object.type).fixedSize);
  object.fixedPart.at(index) = value;
}

std::vector<uint8_t> RideShopPart(uint8_t countByte, const std::vector<KitRideList>& lists) {
  if (lists.size() > 4) throw std::invalid_argument("a ride has four lists");
  std::vector<uint8_t> out{countByte};
  size_t records = countByte == 0xFF ? 32 : countByte;
  Append(out, Filler(records * 3, 0x21));
  for (size_t i = 0; i < 4; ++i) {
    const KitRideList list = i < lists.size() ? lists[i] : KitRideList{};
    if (list.bytes.size() > 0xFFFF) throw std::invalid_argument("ride list longer than 65535");
    if (list.longForm || list.bytes.size() >= 0xFF) {
      out.push_back(0xFF);
      PutU16(out, uint16_t(list.bytes.size()));
    } else {
      out.push_back(uint8_t(list.bytes.size()));
    }
    Append(out, list.bytes);
  }
  return out;
}

std::vector<uint8_t> SmallSceneryPart(const std::vector<uint8_t>& run) {
  for (uint8_t b : run)
    if (b == 0xFF) throw std::invalid_argument("0xFF inside a small-scenery run");
  std::vector<uint8_t> out = run;
  out.push_back(0xFF);
  return out;
}

std::vector<uint8_t> LargeSceneryPart(bool withBlock, int tiles) {
  std::vector<uint8_t> out;
  if (withBlock) Append(out, Filler(1038, 0x33));
  for (int i = 0; i < tiles; ++i) Append(out, Filler(9, uint8_t(i)));
  PutU16(out, 0xFFFF);
  return out;
}

std::vector<uint8_t> SceneryGroupPart(int records) {
  std::vector<uint8_t> out;
  for (int i = 0; i < records; ++i) Append(out, Filler(16, uint8_t(0x40 + i)));
  out.push_back(0xFF);
  return out;
}

std::vector<uint8_t> BuildImageDirectory(const std::vector<KitImage>& images) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> imageData;
  std::vector<uint32_t> offsets;
  for (const KitImage& image : images) {
    offsets.push_back(uint32_t(imageData.size()));
    Append(imageData, image.data);
  }
  PutU32(out, uint32_t(images.size()));
  PutU32(out, uint32_t(imageData.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    const KitImage& image = images[i];
    PutU32(out, image.dataOffset.value_or(offsets[i]));
    PutU16(out, uint16_t(image.width));
    PutU16(out, uint16_t(image.height));
    PutU32(out, 0);
    PutU16(out, image.flags);
    PutU16(out, 0);
  }
  Append(out, imageData);
  return out;
}

std::vector<uint8_t> BuildObjectData(const KitObject& object, uint32_t* directoryOffset) {
  const ObjectLayout& layout = LayoutOrThrow(object.type);
  if (object.strings.size() > layout.stringTables)
    throw std::invalid_argument("more string tables than the type has");
  std::vector<uint8_t> fixed = object.fixedPart;
  fixed.resize(layout.fixedSize);
  std::vector<uint8_t> out = fixed;
  for (size_t t = 0; t < layout.stringTables; ++t) {
    if (t < object.strings.size()) {
      for (const KitString& s : object.strings[t]) {
        out.push_back(s.language);
        out.insert(out.end(), s.text.begin(), s.text.end());
        out.push_back(0);
      }
    }
    out.push_back(0xFF);
  }
  if (layout.hasBlock16) Append(out, Filler(16, 0x10));
  Append(out, object.typeSpecific.empty() ? EmptyTypeSpecific(object.type, fixed) : object.typeSpecific);
  if (directoryOffset != nullptr) *directoryOffset = layout.hasImages ? uint32_t(out.size()) : 0;
  if (layout.hasImages) Append(out, BuildImageDirectory(object.images));
  Append(out, object.trailing);
  return out;
}

KitObject SampleObject(uint32_t type, const std::string& text, int imageCount) {
  KitObject object;
  object.type = type;
  object.fixedPart.resize(LayoutOrThrow(type).fixedSize);
  object.strings.assign(LayoutOrThrow(type).stringTables, KitStringTable{});
  object.strings[0].push_back({0, text});
  for (int i = 0; i < imageCount; ++i) {
    int width = 3 + i % 5, height = 2 + i % 4;
    std::vector<uint8_t> pixels = PatternPixels(width, height, uint32_t(type * 100 + i));
    object.images.push_back(i % 2 == 0 ? BitmapImage(width, height, pixels)
                                       : RunLengthImage(width, height, pixels));
  }
  return object;
}

void ForgeChecksum(std::vector<uint8_t>& data, uint8_t flagsByte0, const std::string& name8,
                   uint32_t target) {
  const size_t start = data.size();
  data.resize(start + kForgeBytes, 0);
  // The checksum is linear over GF(2) in the appended bits: with them all zero it is
  // `base`, and bit b of appended byte k flips exactly the bits of `effect[k * 8 + b]`.
  const uint32_t base = Checksum(flagsByte0, name8, data);
  std::array<uint32_t, kForgeBytes * 8> effect{};
  for (size_t k = 0; k < kForgeBytes; ++k)
    for (int b = 0; b < 8; ++b) {
      uint32_t state = 1u << b;
      for (size_t step = k; step < kForgeBytes; ++step) state = ChecksumStep(state, 0);
      effect[k * 8 + size_t(b)] = state;
    }
  // Gaussian elimination: each row holds an effect vector and the set of appended bits
  // (up to 96, in two words) that produce it.
  struct Row { uint32_t effect; uint64_t lowBits; uint32_t highBits; };
  std::array<std::optional<Row>, 32> pivots;
  for (size_t v = 0; v < effect.size(); ++v) {
    Row row{effect[v], v < 64 ? (uint64_t(1) << v) : 0, v < 64 ? 0u : (1u << (v - 64))};
    for (int bit = 31; bit >= 0 && row.effect != 0; --bit) {
      if (((row.effect >> bit) & 1u) == 0) continue;
      if (!pivots[size_t(bit)]) { pivots[size_t(bit)] = row; break; }
      row.effect ^= pivots[size_t(bit)]->effect;
      row.lowBits ^= pivots[size_t(bit)]->lowBits;
      row.highBits ^= pivots[size_t(bit)]->highBits;
    }
  }
  uint32_t want = base ^ target;
  uint64_t lowBits = 0;
  uint32_t highBits = 0;
  for (int bit = 31; bit >= 0; --bit) {
    if (((want >> bit) & 1u) == 0) continue;
    if (!pivots[size_t(bit)]) throw std::logic_error("checksum bits out of reach");
    want ^= pivots[size_t(bit)]->effect;
    lowBits ^= pivots[size_t(bit)]->lowBits;
    highBits ^= pivots[size_t(bit)]->highBits;
  }
  for (size_t v = 0; v < effect.size(); ++v) {
    bool set = v < 64 ? ((lowBits >> v) & 1u) != 0 : ((highBits >> (v - 64)) & 1u) != 0;
    if (set) data[start + v / 8] ^= uint8_t(1u << (v % 8));
  }
}

}  // namespace quarvel
