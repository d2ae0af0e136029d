#include "kit/ParkObjBuilder.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>

namespace quarvel {

bool WriteZipFile(const std::string& path, const std::vector<ZipMember>& members) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool good = true;
  for (const auto& m : members) {
    zip_fileinfo info{};
    good = good && zipOpenNewFileInZip64(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         m.stored ? 0 : Z_DEFLATED, m.stored ? 0 : Z_DEFAULT_COMPRESSION,
                                         m.bytes.size() >= 0xFFFFFFFFu) == ZIP_OK;
    good = good && (m.bytes.empty() || zipWriteInFileInZip(zip, m.bytes.data(), unsigned(m.bytes.size())) == ZIP_OK);
    good = good && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && good;
}

std::vector<ZipMember> ReadZipFile(const std::string& path) {
  std::vector<ZipMember> members;
  unzFile unz = unzOpen64(path.c_str());
  if (unz == nullptr) return members;
  for (int at = unzGoToFirstFile(unz); at == UNZ_OK; at = unzGoToNextFile(unz)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    ZipMember m{name, std::vector<uint8_t>(size_t(info.uncompressed_size)), info.compression_method == 0};
    if (unzOpenCurrentFile(unz) != UNZ_OK) break;
    if (!m.bytes.empty()) unzReadCurrentFile(unz, m.bytes.data(), unsigned(m.bytes.size()));
    unzCloseCurrentFile(unz);
    members.push_back(std::move(m));
  }
  unzClose(unz);
  return members;
}

std::vector<uint8_t> BytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace

std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& pixels) {
  const bool paletted = !palette.empty();
  const size_t bytesPerPixel = paletted ? 1 : 4;
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutU32(header, width);
  PutU32(header, height);
  header.insert(header.end(), {8, uint8_t(paletted ? 3 : 6), 0, 0, 0});
  PutChunk(png, "IHDR", header);
  if (paletted) {
    std::vector<uint8_t> plte;
    for (uint32_t c : palette) plte.insert(plte.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    PutChunk(png, "PLTE", plte);
  }
  std::vector<uint8_t> raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* row = pixels.data() + size_t(y) * width * bytesPerPixel;
    raw.insert(raw.end(), row, row + width * bytesPerPixel);
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
  packed.resize(packedSize);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace quarvel
