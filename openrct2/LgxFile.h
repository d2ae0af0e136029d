#pragma once
// An LGX image table (an object's images.dat): a small sprite table laid out like the
// game's own, all numbers little-endian:
//   0  u32 N, 4 u32 DATASIZE, 8  N records of 16 bytes (u32 data offset, i16 width,
//   i16 height, i16 x, i16 y, u16 flags, u16 zoom offset), then DATASIZE bytes of data.
#include <cstdint>
#include <span>

namespace quarvel {

struct LgxRecord {
  uint32_t offset = 0;
  int16_t width = 0, height = 0, x = 0, y = 0;
  uint16_t flags = 0;  // bit 0 raw pixels, bit 2 run-length, bit 3 a palette
};

enum LgxFlags : uint16_t { LgxRaw = 1, LgxRunLength = 4, LgxPalette = 8 };

class LgxFile {
public:
  // False when the bytes are too short for the header, the records or the data block,
  // as the engine refuses such a file.
  bool Read(std::span<const uint8_t> bytes);
  uint32_t Count() const { return count_; }
  LgxRecord Record(uint32_t index) const;  // index below Count()
  std::span<const uint8_t> Data() const { return data_; }

private:
  std::span<const uint8_t> bytes_;
  std::span<const uint8_t> data_;
  uint32_t count_ = 0;
};

}  // namespace quarvel
