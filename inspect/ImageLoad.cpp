#include "inspect/Sprite.h"

#include <cerrno>
#include <new>

#include "objfile/ObjectLayout.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "platform/ExclusiveFile.h"

#include "platform/ErrorText.h"

namespace quarvel {

namespace {

int FailLoad(ImageBuffer& buffer, std::optional<ImageProblem>& problem, const char* text, uint32_t code) {
  buffer.Free();
  problem = ImageProblem{text, code};
  return 0;
}

}  // namespace

int LoadImageData(const ObjectEntry& entry, ImageBuffer& buffer, std::optional<ImageProblem>& problem) {
  problem.reset();
  buffer.Free();
  if (entry.imageDirectoryOffset == 0 || entry.imageCount < 1) return 0;

  const char* kReadFailed = "Could not read in existing .DAT file.";
  ExclusiveFile file;
  errno = 0;
  if (!file.Open(entry.path)) return FailLoad(buffer, problem, kReadFailed, LastSystemError());
  // The view lives in this narrower scope, so it is released before the file closes.
  {
    FileView view;
    errno = 0;
    if (!view.Map(file)) return FailLoad(buffer, problem, kReadFailed, LastSystemError());
    const std::span<const uint8_t> bytes = view.Bytes();

    try {
      buffer.Storage().reserve(entry.decodedSize);
    } catch (const std::bad_alloc&) {
      return FailLoad(buffer, problem, "Could not allocate memory for image data.", kErrorNotEnoughMemory);
    }

    // The file may have changed since it was checked: it must still hold its headers
    // and the whole chunk they announce.
    ObjectHeader object;
    ChunkHeader chunk;
    const char* kDecodeFailed = "Could not decompress data.";
    if (!ReadFileHeaders(bytes, object, chunk) || chunk.length > bytes.size() - kFileHeaderSize)
      return FailLoad(buffer, problem, kDecodeFailed, kErrorInvalidData);
    bool decoded = false;
    try {
      decoded = DecodeChunk(chunk.encoding, bytes.data() + kFileHeaderSize, chunk.length, buffer.Storage());
    } catch (const std::bad_alloc&) {
      return FailLoad(buffer, problem, "Could not allocate memory for image data.", kErrorNotEnoughMemory);
    }
    if (!decoded) return FailLoad(buffer, problem, kDecodeFailed, kErrorInvalidData);

    std::vector<uint8_t>& data = buffer.Storage();
    if (uint64_t(entry.imageDirectoryOffset) + kMinImageDirectorySize > data.size())
      return FailLoad(buffer, problem, "Could not locate internal image directory.", kErrorInvalidData);
    data.erase(data.begin(), data.begin() + entry.imageDirectoryOffset);
  }
  file.Close();
  return buffer.Empty() ? 0 : entry.imageCount;
}

}  // namespace quarvel
