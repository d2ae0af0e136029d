#include "objfile/Verify.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/AppSettings.h"
#include "app/Utility.h"
#include "inspect/ObjectLayout.h"
#include "objfile/KnownObjects.h"
#include "objfile/ObjectFile.h"
#include "platform/ExclusiveFile.h"

namespace {

// The decoded data of the check running on this thread. Its storage is kept between
// checks so that a scan does not allocate per file; an unusually large (uncompressed)
// object's storage is given back afterwards.
thread_local std::vector<uint8_t> tDecoded;

class DecodedScope {
public:
  ~DecodedScope() {
    if (tDecoded.capacity() > kDecodeLimit) {
      tDecoded.clear();
      tDecoded.shrink_to_fit();
    }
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

bool VerifyObjectFile(const ExclusiveFile& file, ObjectEntry& entry, const VerifyOptions& options) {
  entry.status = Ok;

  FileView view;
  if (!view.Map(file)) return Refuse(entry, "File mapping error.");
  const std::span<const uint8_t> bytes = view.Bytes();
  entry.fileSize = uint32_t(std::min<uint64_t>(bytes.size(), UINT32_MAX));

  ObjectHeader header;
  ChunkHeader chunk;
  if (!ReadFileHeaders(bytes, header, chunk)) return Refuse(entry, "File size too small.");
  const uint64_t needed = uint64_t(kFileHeaderSize) + chunk.length;
  if (bytes.size() < needed) return Refuse(entry, "File size too small.");
  if (bytes.size() > needed) AddProblem(entry, "File size too large (extra bytes ignored)", Warning);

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

  DecodedScope decodedScope;
  std::vector<uint8_t>& decoded = tDecoded;
  if (!DecodeChunk(chunk.encoding, bytes.data() + kFileHeaderSize, chunk.length, decoded))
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

bool VerifyObjectFile(const ExclusiveFile& file, ObjectEntry& entry) {
  VerifyOptions options;
  options.custom = AppSettings.custom;
  options.verify = AppSettings.verify;
  options.language = AppSettings.language;
  return VerifyObjectFile(file, entry, options);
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
