#include "kit/ObjectFileBuilder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "kit/ChunkEncoder.h"

namespace quarvel {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::string PadName(const std::string& name) {
  std::string padded = name.substr(0, 8);
  padded.resize(8, ' ');
  return padded;
}

uint32_t KitChecksum(uint8_t flagsByte0, const std::string& name8, std::span<const uint8_t> decoded) {
  std::vector<uint8_t> input;
  input.push_back(flagsByte0);
  const std::string name = PadName(name8);
  input.insert(input.end(), name.begin(), name.end());
  input.insert(input.end(), decoded.begin(), decoded.end());

  uint32_t state = 0xF369A75B;
  for (uint8_t byte : input) {
    const uint32_t mixed = (state & 0xFFFFFF00u) | uint32_t(uint8_t(state) ^ byte);
    state = (mixed << 11) | (mixed >> 21);
  }
  return state;
}

std::vector<uint8_t> BuildObjectFile(const ObjectFileParts& fileParts) {
  const std::string name = PadName(fileParts.name);
  const std::vector<uint8_t> chunk = fileParts.chunk ? *fileParts.chunk : EncodeChunk(fileParts.encoding, fileParts.decoded);

  std::vector<uint8_t> out;
  out.reserve(21 + chunk.size() + fileParts.extraBytes.size());
  out.push_back(fileParts.flagsByte0);
  out.insert(out.end(), std::begin(fileParts.flagsUpper), std::end(fileParts.flagsUpper));
  out.insert(out.end(), name.begin(), name.end());
  PutU32(out, fileParts.checksum ? *fileParts.checksum : KitChecksum(fileParts.flagsByte0, name, fileParts.decoded));
  out.push_back(fileParts.encoding);
  PutU32(out, fileParts.length ? *fileParts.length : uint32_t(chunk.size()));
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), fileParts.extraBytes.begin(), fileParts.extraBytes.end());
  return out;
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot create " + path.string());
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

void WriteZeroObject(const std::filesystem::path& path, uint8_t flagsByte0, uint32_t length) {
  ObjectFileParts recipe;
  recipe.flagsByte0 = flagsByte0;
  recipe.encoding = 0;
  recipe.checksum = 0;
  recipe.length = length;
  recipe.chunk = std::vector<uint8_t>{};
  WriteFileBytes(path, BuildObjectFile(recipe));
  std::filesystem::resize_file(path, 21 + uint64_t(length));
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace quarvel
