#include "objfile/Verify.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/Utility.h"
#include "objfile/ObjectLayout.h"
#include "objfile/KnownObjects.h"
#include "objfile/ObjectFile.h"
#include "platform/ExclusiveFile.h"

namespace quarvel {

namespace {

// The file's bytes for the check running on this thread. The storage is kept between
// checks so that a scan does not allocate per file; an unusually large file's storage is
// given back afterwards. Files whose header and chunk exceed kReadLimit are mapped
// instead: what a chunk of such a length holds is read only as far as decoding goes.
constexpr uint64_t kFirstRead = 256 * 1024;
constexpr uint64_t kReadLimit = 4 * uint64_t(kDecodeLimit);
constexpr size_t kKeptCapacity = 2 * kDecodeLimit;
thread_local FileBuffer tFileBytes;

class FileBytesScope {
public:
  ~FileBytesScope() {
    if (tFileBytes.Capacity() > kKeptCapacity) tFileBytes.Release();
  }
};

void AppendText(ObjectEntry& entry, size_t& length, const char* text) {
  while (*text && length < kMaxDetailsLength) entry.details[length++] = *text++;
  entry.details[length] = '\0';
}

bool Refuse(ObjectEntry& entry, const char* message) {
  AddProblem(entry, message, Error);
  return false;
}

bool IsShippedSource(int32_t source) { return source == Game || source == ExpansionWW || source == ExpansionTT; }

// Adds the "Verification failed:" warning naming what differs from the catalogue row.
// Only what the row knows is compared; a checksum of another release of the same
// file means the object is the game's own, and nothing is reported.
void CompareWithCatalogue(ObjectEntry& entry) {
  const KnownObject* row = FindKnownObject(entry.name, entry.source);
  if (!row) return;
  if (row->hasOtherChecksum && row->otherChecksum == entry.checksum) return;
  char text[64] = "Verification failed:";
  const size_t start = std::strlen(text);
  if (row->size != 0 && row->size != entry.decodedSize) std::strcat(text, " size");
  if (row->checksum != entry.checksum) std::strcat(text, " CRC");
  if (row->md5[0] != '\0') {
    const Md5TextBuffer md5 = Md5Text(entry.md5);
    if (ComparePrefix(row->md5, md5.data()) != 2) std::strcat(text, " MD5");
  }
  if (std::strlen(text) > start) AddProblem(entry, text, Warning);
}

}  // namespace

void AddProblem(ObjectEntry& entry, const char* message, int32_t level) {
  size_t length = strnlen(entry.details, sizeof entry.details - 1);
  if (length > 0) AppendText(entry, length, " / ");
  AppendText(entry, length, message ? message : "");
  entry.status = std::min(entry.status, level);
}

namespace {

// The steps that need only the header: sizes, source, the custom option, type. `head`
// holds the file's first bytes (at least 21 when the file has them), `fileSize` the
// file's length. False when the file is refused or left unlisted.
bool CheckHeaders(std::span<const uint8_t> head, uint64_t fileSize, ObjectEntry& entry,
                  const VerifyOptions& options, ObjectHeader& header, ChunkHeader& chunk) {
  if (fileSize < kFileHeaderSize || !ReadFileHeaders(head, header, chunk))
    return Refuse(entry, "File size too small.");
  const uint64_t needed = uint64_t(kFileHeaderSize) + chunk.length;
  if (fileSize < needed) return Refuse(entry, "File size too small.");
  if (fileSize > needed) AddProblem(entry, "File size too large (extra bytes ignored)", Warning);

  const uint32_t sourceCode = header.SourceCode();
  entry.source = SourceFromCode(sourceCode);
  if (entry.source == Unknown) {
    char text[32];
    std::snprintf(text, sizeof text, "Unknown source: 0x%02X ", unsigned(sourceCode));
    AddProblem(entry, text, Warning);
  }

  if (options.custom && IsShippedSource(entry.source)) return false;

  if (header.TypeBits() >= kObjectTypeCount) return Refuse(entry, "Invalid object type.");
  entry.type = header.TypeBits();
  return true;
}

// The steps from decoding on, over bytes that hold the whole chunk.
bool CheckChunk(std::span<const uint8_t> bytes, const ObjectHeader& header, const ChunkHeader& chunk,
                ObjectEntry& entry, const VerifyOptions& options) {
  std::span<const uint8_t> decoded;
  if (!DecodeChunkView(chunk.encoding, bytes.data() + kFileHeaderSize, chunk.length, decoded))
    return Refuse(entry, "Decompression failed");

  // From here on the entry is listed.
  entry.decodedSize = uint32_t(decoded.size());
  ScanObjectLayout(entry.type, decoded.data(), entry.decodedSize, options.language, entry.stringText,
                   entry.imageCount, entry.imageDirectoryOffset);

  std::memcpy(entry.name, header.name, kObjectNameLength);
  entry.name[kObjectNameLength] = '\0';
  if (!IsValidObjectName(entry.name)) AddProblem(entry, "Invalid name!", Warning);

  const Md5Digest md5 = Md5Of(decoded.data(), decoded.size());
  std::memcpy(entry.md5, md5.data(), md5.size());

  entry.checksum = ObjectChecksum(header.Byte0(), header.name, decoded.data(), decoded.size());
  if (entry.checksum != header.checksum) {
    AddProblem(entry, "Invalid CRC", Error);
    return true;
  }

  if (options.verify && IsShippedSource(entry.source)) CompareWithCatalogue(entry);
  return true;
}

}  // namespace

bool VerifyObjectFile(const ExclusiveFile& file, ObjectEntry& entry, const VerifyOptions& options) {
  entry.status = Ok;

  // The bytes come from a read; a mapping only for a file too large to read whole.
  FileBytesScope bytesScope;
  FileView view;
  FileBuffer& buffer = tFileBytes;
  if (!buffer.Read(file, kFirstRead)) return Refuse(entry, "File mapping error.");
  const uint64_t fileSize = buffer.FileSize();
  entry.fileSize = uint32_t(std::min<uint64_t>(fileSize, UINT32_MAX));

  ObjectHeader header;
  ChunkHeader chunk;
  if (!CheckHeaders(buffer.Bytes(), fileSize, entry, options, header, chunk)) return false;
  const uint64_t needed = uint64_t(kFileHeaderSize) + chunk.length;

  // The whole chunk: read on, or for a very large file map it (the check then sees the
  // file as the mapping shows it, as it always did).
  std::span<const uint8_t> bytes = buffer.Bytes();
  if (bytes.size() < needed) {
    if (needed <= kReadLimit) {
      if (!buffer.Extend(file, needed)) return Refuse(entry, "File mapping error.");
      bytes = buffer.Bytes();
    } else {
      if (!view.Map(file)) return Refuse(entry, "File mapping error.");
      bytes = view.Bytes();
    }
    // Shortened since its length was told.
    if (bytes.size() < needed) return Refuse(entry, "File size too small.");
  }
  return CheckChunk(bytes, header, chunk, entry, options);
}

bool VerifyObjectBytes(std::span<const uint8_t> fileBytes, ObjectEntry& entry, const VerifyOptions& options) {
  entry.status = Ok;
  entry.fileSize = uint32_t(std::min<uint64_t>(fileBytes.size(), UINT32_MAX));
  ObjectHeader header;
  ChunkHeader chunk;
  if (!CheckHeaders(fileBytes, fileBytes.size(), entry, options, header, chunk)) return false;
  return CheckChunk(fileBytes, header, chunk, entry, options);
}

bool VerifyObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions& options) {
  std::memset(&entry, 0, sizeof entry);
  // A path cut to fit the entry would name another file; such a path is refused.
  if (!path || std::strlen(path) >= sizeof entry.path) return false;
  std::memcpy(entry.path, path, std::strlen(path) + 1);
  ExclusiveFile file;
  if (!file.Open(path)) return false;
  return VerifyObjectFile(file, entry, options);
}

}  // namespace quarvel
