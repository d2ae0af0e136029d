#include "inspect/Sprite.h"

#include <new>

#include "objfile/DataPieces.h"
#include "objfile/ObjectFile.h"
#include "objfile/ObjectLayout.h"
#include "objfile/Verify.h"
#include "openrct2/ObjectDefinition.h"
#include "openrct2/ObjectImageTable.h"
#include "platform/InputFile.h"

namespace quarvel {

namespace {

int FailLoad(ImageBuffer& buffer, std::optional<ImageProblem>& problem, const char* text, uint32_t code) {
  buffer.Free();
  problem = ImageProblem{text, code};
  return 0;
}

// Fills `out` with `count` bytes of the file from `offset` on. False when the file no
// longer holds them; throws std::bad_alloc when memory runs out.
bool ReadInto(const InputFile& file, uint64_t offset, size_t count, std::vector<uint8_t>& out) {
  out.resize(count);
  return ReadExactly(file, offset, out.data(), count);
}

// An OpenRCT2 object's images, built from its PNG, LGX and RCT2 object files; the RCT2
// object files are looked for in the object's own folder.
int LoadOpenRct2ImageData(const ObjectEntry& entry, ImageBuffer& buffer, std::optional<ImageProblem>& problem) {
  const std::string path(FieldView(entry.path));
  ImageTableResult result;
  try {
    result = BuildOpenRct2ImageTable(path.c_str(), {FolderOfPath(path)});
  } catch (const std::bad_alloc&) {
    return FailLoad(buffer, problem, "Could not allocate memory for image data.", kErrorNotEnoughMemory);
  }
  if (result.table.empty() || result.count < 1) {
    if (result.problem.empty()) return 0;
    return FailLoad(buffer, problem, result.problem.c_str(), kErrorInvalidData);
  }
  buffer.Storage() = std::move(result.table);
  return result.count;
}

}  // namespace

int LoadImageData(const ObjectEntry& entry, ImageBuffer& buffer, std::optional<ImageProblem>& problem) {
  problem.reset();
  buffer.Free();
  if (entry.format == ParkObjFormat || entry.format == JsonFormat) return LoadOpenRct2ImageData(entry, buffer, problem);
  if (entry.imageDirectoryOffset == 0 || entry.imageCount < 1) return 0;

  const char* kReadFailed = "Could not read in existing .DAT file.";
  InputFile file;
  if (!file.Open(entry.path)) return FailLoad(buffer, problem, kReadFailed, file.OpenError());
  // Nothing to read: the failure a mapping of it used to be, with no system error behind it.
  if (file.Size() == 0) return FailLoad(buffer, problem, kReadFailed, kErrorInvalidData);

  // The file may have changed since it was checked (or while it is read): it must still
  // hold its headers and the whole chunk they announce.
  const char* kDecodeFailed = "Could not decompress data.";
  const char* kNoMemory = "Could not allocate memory for image data.";
  const char* kNoDirectory = "Could not locate internal image directory.";
  uint8_t headers[kFileHeaderSize];
  ObjectHeader object;
  ChunkHeader chunk;
  if (!ReadExactly(file, 0, headers, sizeof headers) || !ReadFileHeaders(headers, object, chunk) ||
      file.Size() < uint64_t(kFileHeaderSize) + chunk.length || !ChunkLengthDecodable(chunk.encoding, chunk.length))
    return FailLoad(buffer, problem, kDecodeFailed, kErrorInvalidData);

  std::vector<uint8_t>& data = buffer.Storage();
  try {
    if (chunk.encoding == Uncompressed) {
      // The data is the chunk: only the part from the directory on is read, and no more
      // of it than any other encoding can decode to.
      if (uint64_t(entry.imageDirectoryOffset) + kMinImageDirectorySize > chunk.length)
        return FailLoad(buffer, problem, kNoDirectory, kErrorInvalidData);
      const uint64_t kept = chunk.length - entry.imageDirectoryOffset;
      if (kept > kDecodeLimit) return FailLoad(buffer, problem, kNoMemory, kErrorNotEnoughMemory);
      if (!ReadInto(file, kFileHeaderSize + uint64_t(entry.imageDirectoryOffset), size_t(kept), data))
        return FailLoad(buffer, problem, kDecodeFailed, kErrorInvalidData);
    } else {
      std::vector<uint8_t> encoded;
      if (!ReadInto(file, kFileHeaderSize, chunk.length, encoded) ||
          !DecodeChunk(chunk.encoding, encoded.data(), chunk.length, data))
        return FailLoad(buffer, problem, kDecodeFailed, kErrorInvalidData);
      if (uint64_t(entry.imageDirectoryOffset) + kMinImageDirectorySize > data.size())
        return FailLoad(buffer, problem, kNoDirectory, kErrorInvalidData);
      data.erase(data.begin(), data.begin() + entry.imageDirectoryOffset);
    }
  } catch (const std::bad_alloc&) {
    return FailLoad(buffer, problem, kNoMemory, kErrorNotEnoughMemory);
  }
  return buffer.Empty() ? 0 : entry.imageCount;
}

}  // namespace quarvel
