#pragma once
// Test kit: whole object files (header + encoded chunk), with deliberate damage.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

struct ObjectFileParts {
  uint8_t flagsByte0 = 0x00;        // type in bits 0-3, source code in bits 4-7
  uint8_t flagsUpper[3] = {0, 0, 0};  // bytes 1-3 of flags, carried along unread
  std::string name = "TEST    ";    // padded or cut to 8 bytes (padding with blanks)
  std::vector<uint8_t> decoded;     // the object's decoded data
  uint8_t encoding = 1;             // ChunkEncoding byte; any value is written as given
  std::optional<uint32_t> checksum; // stored checksum; the correct one when absent
  std::optional<uint32_t> length;   // stored chunk length; the real one when absent
  std::vector<uint8_t> extraBytes;  // appended after the chunk
  std::optional<std::vector<uint8_t>> chunk;  // encoded bytes to use instead of encoding `decoded`
};

// The type/source byte: type 0-15 and source code 0-15.
constexpr uint8_t FlagsByte(uint8_t type, uint8_t sourceCode) { return uint8_t((sourceCode << 4) | (type & 0x0F)); }
constexpr uint8_t kSourceCodeGame = 8, kSourceCodeWW = 1, kSourceCodeTT = 2, kSourceCodeCustom = 0;

// The name padded with blanks (or cut) to 8 bytes.
std::string PadName(const std::string& name);

// The checksum over byte 0, the 8 name bytes and the decoded data, computed by the kit's
// own plain loop (independent of the program's ObjectChecksum).
uint32_t KitChecksum(uint8_t flagsByte0, const std::string& name8, std::span<const uint8_t> decoded);

std::vector<uint8_t> BuildObjectFile(const ObjectFileParts& fileParts);

// Appends `v` little-endian.
void PutU16(std::vector<uint8_t>& out, uint16_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);

void WriteFileBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Writes an object file whose Uncompressed chunk holds `length` zero bytes, as a sparse
// file where the file system has them (a few kilobytes on disk, whatever the length). Its
// stored checksum is 0, so the check lists it with "Invalid CRC".
void WriteZeroObject(const std::filesystem::path& path, uint8_t flagsByte0, uint32_t length);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace quarvel
