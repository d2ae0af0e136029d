/*
 * Read checks the layout once and keeps views of the caller's bytes, which must therefore outlive
 * the object. Record relies on that check.
 */
#include "openrct2/LgxFile.h"

#include "objfile/ObjectFile.h"

namespace quarvel {

bool LgxFile::Read(std::span<const uint8_t> bytes) {
  // Cleared first, so a failed Read leaves no records to ask for.
  count_ = 0;
  if (bytes.size() < 8) return false;
  const uint64_t count = ReadU32(bytes, 0), dataSize = ReadU32(bytes, 4);
  // In 64 bits, as 16 times the count can exceed 32. Three records put the data at 56.
  const uint64_t dataStart = 8 + 16 * count;
  if (dataStart > bytes.size() || dataSize > bytes.size() - dataStart) return false;
  bytes_ = bytes;
  data_ = bytes.subspan(size_t(dataStart), size_t(dataSize));
  count_ = uint32_t(count);
  return true;
}

LgxRecord LgxFile::Record(uint32_t index) const {
  const size_t at = 8 + 16 * size_t(index);
  LgxRecord r;
  r.offset = ReadU32(bytes_, at);
  r.width = int16_t(ReadU16(bytes_, at + 4));
  r.height = int16_t(ReadU16(bytes_, at + 6));
  r.x = int16_t(ReadU16(bytes_, at + 8));
  r.y = int16_t(ReadU16(bytes_, at + 10));
  r.flags = ReadU16(bytes_, at + 12);
  return r;
}

}  // namespace quarvel
