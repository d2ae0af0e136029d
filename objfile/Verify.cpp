#include "objfile/Verify.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "objfile/DataPieces.h"
#include "objfile/KnownObjects.h"
#include "objfile/ObjectFile.h"
#include "objfile/ObjectLayout.h"
#include "objfile/VerifySteps.h"
#include "platform/InputFile.h"
#include "platform/ThreadStorage.h"
#include "text/Utility.h"

namespace quarvel {

namespace {

// The file's bytes for the check running on this thread. The storage is kept between
// checks so that a scan does not allocate per file. A file is read whole as far as its
// chunk goes when that is at most kWholeRead bytes, enough for any chunk of the
// run-length encodings that can decode (ChunkLengthDecodable); only an Uncompressed chunk
// can be longer, and it is read a piece at a time (FilePieces). So no file makes a check
// hold more than kWholeRead bytes of it, besides the decoder's working areas.
constexpr uint64_t kFirstRead = kFirstFileRead;
constexpr uint64_t kWholeRead = kFileHeaderSize + kLongestRunLengthChunk;
struct CheckBytes {
  FileBuffer buffer;
};
FileBuffer& ThreadFileBytes() { return ThreadOwned<CheckBytes>().buffer; }

VerifyOutcome Refuse(ObjectEntry& entry, const char* message) {
  AddProblem(entry, message, Error);
  return VerifyOutcome::Refused;
}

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

struct Headers {
  ObjectHeader object;
  ChunkHeader chunk;
  uint64_t needed = 0;  // the headers and the whole chunk
};

// The steps before decoding, over the file's first bytes (`head`, all of them or at least
// the headers when the file has them) and its length: sizes, source, the custom rule and
// the type. nullopt when the check goes on.
std::optional<VerifyOutcome> CheckHeaders(std::span<const uint8_t> head, uint64_t fileSize, ObjectEntry& entry,
                                          const VerifyOptions& options, Headers& h) {
  entry.status = Ok;
  if (head.empty()) return Refuse(entry, "File mapping error.");
  entry.fileSize = uint32_t(std::min<uint64_t>(fileSize, UINT32_MAX));

  if (fileSize < kFileHeaderSize || !ReadFileHeaders(head, h.object, h.chunk)) return Refuse(entry, "File size too small.");
  h.needed = uint64_t(kFileHeaderSize) + h.chunk.length;
  if (fileSize < h.needed) return Refuse(entry, "File size too small.");
  if (fileSize > h.needed) AddProblem(entry, "File size too large (extra bytes ignored)", Warning);

  const uint32_t sourceCode = h.object.SourceCode();
  entry.source = SourceFromCode(sourceCode);
  if (entry.source == Unknown) {
    char text[32];
    std::snprintf(text, sizeof text, "Unknown source: 0x%02X ", unsigned(sourceCode));
    AddProblem(entry, text, Warning);
  }

  if (options.custom && IsGameOrExpansion(entry.source)) return VerifyOutcome::LeftOut;

  if (h.object.TypeBits() >= kObjectTypeCount) return Refuse(entry, "Invalid object type.");
  entry.type = h.object.TypeBits();
  return std::nullopt;
}

// What the decoded data tells, found in one pass over it.
struct DataFacts {
  char stringText[sizeof ObjectEntry::stringText] = {};
  int32_t imageCount = 0;
  uint32_t imageDirectoryOffset = 0;
  uint32_t checksum = 0;
};

// The layout walk and the checksum over the decoded data, and its MD5 digest into `md5`
// when given, in the same pass. False when the data cannot be read to its end.
bool MeasureData(const Headers& h, DataPieces& data, const VerifyOptions& options, uint32_t type, DataFacts& facts,
                 Md5* md5) {
  ScanObjectLayout(type, data, options.language, facts.stringText, facts.imageCount, facts.imageDirectoryOffset);
  ObjectChecksumState checksum(h.object.Byte0(), h.object.name);
  const bool read = ForEachPiece(data, [&](std::span<const uint8_t> piece) {
    if (md5) md5->Add(piece.data(), piece.size());
    checksum.Add(piece.data(), piece.size());
    return true;
  });
  if (!read) return false;
  facts.checksum = checksum.Value();
  return true;
}

// The steps after decoding but the digest (which `md5`, when given, takes the data for):
// from here on the entry is listed (unless the data turns out to be shorter than it was,
// for a file shortened while it is read). `compare`: whether the catalogue is to be
// asked once the digest is known.
VerifyOutcome CheckDecodedData(const Headers& h, DataPieces& data, ObjectEntry& entry, const VerifyOptions& options,
                               Md5* md5, bool& compare) {
  compare = false;
  DataFacts facts;
  if (!MeasureData(h, data, options, entry.type, facts, md5)) return Refuse(entry, "File size too small.");

  entry.decodedSize = uint32_t(data.Size());
  std::memcpy(entry.stringText, facts.stringText, sizeof entry.stringText);
  entry.imageCount = facts.imageCount;
  entry.imageDirectoryOffset = facts.imageDirectoryOffset;

  std::memcpy(entry.name, h.object.name, kObjectNameLength);
  entry.name[kObjectNameLength] = '\0';
  if (!IsValidObjectName(entry.name)) AddProblem(entry, "Invalid name!", Warning);

  entry.checksum = facts.checksum;
  if (entry.checksum != h.object.checksum) {
    AddProblem(entry, "Invalid CRC", Error);
    return VerifyOutcome::Listed;
  }
  compare = options.verify && IsGameOrExpansion(entry.source);
  return VerifyOutcome::Listed;
}

// The steps after decoding. The digest is computed here, unless `later` takes the data
// (all of it in memory) for the caller to hash.
VerifyOutcome CheckDecoded(const Headers& h, DataPieces& data, ObjectEntry& entry, const VerifyOptions& options,
                           DigestToCome* later) {
  Md5 md5;
  bool compare = false;
  const VerifyOutcome outcome = CheckDecodedData(h, data, entry, options, later ? nullptr : &md5, compare);
  if (outcome != VerifyOutcome::Listed) return outcome;
  if (later) {
    later->compare = compare;
  } else {
    FinishCheck(entry, md5.Finish(), compare);
  }
  return outcome;
}

// Decodes the chunk held in memory and checks what it decodes to: in the decoder's own
// working area (or, Uncompressed, in place) when the digest is computed here, else into
// `target`, where the data waits for the caller's hashing (`later`).
VerifyOutcome CheckChunk(const Headers& h, const uint8_t* chunk, ObjectEntry& entry, const VerifyOptions& options,
                         DecodeTarget* target, DigestToCome* later) {
  std::span<const uint8_t> decoded;
  const bool ok = target ? DecodeChunkInto(h.chunk.encoding, chunk, h.chunk.length, *target, decoded)
                         : DecodeChunkView(h.chunk.encoding, chunk, h.chunk.length, decoded);
  if (!ok) return Refuse(entry, "Decompression failed");
  MemoryPieces data(decoded);
  if (later) later->data = decoded;
  return CheckDecoded(h, data, entry, options, later);
}

// The check of an open file; `target` and `later` as for CheckChunk (both given or
// neither).
VerifyOutcome CheckOpenFile(const InputFile& file, ObjectEntry& entry, const VerifyOptions& options,
                            BatchTarget* target = nullptr, DigestToCome* later = nullptr) {
  FileBuffer& buffer = ThreadFileBytes();
  Headers h;
  // An empty or unreadable file has no first bytes: "File mapping error.".
  const bool read = buffer.Read(file, kFirstRead);
  if (auto outcome = CheckHeaders(read ? buffer.Bytes() : std::span<const uint8_t>(), buffer.FileSize(), entry,
                                  options, h))
    return *outcome;
  if (h.chunk.encoding == Uncompressed && h.chunk.length > kLongestUncompressedChunk)
    return Refuse(entry, "Data chunk too large to check (over 128 MiB).");
  if (later) later->stored = h.object;
  if (!ChunkLengthDecodable(h.chunk.encoding, h.chunk.length)) return Refuse(entry, "Decompression failed");

  if (h.needed > kWholeRead) {
    // Only an Uncompressed chunk gets here: its data is the chunk, read a piece at a time
    // and hashed as it is read.
    FilePieces data(file, kFileHeaderSize, h.chunk.length);
    if (later) later->complete = true;
    return CheckDecoded(h, data, entry, options, nullptr);
  }
  if (target && buffer.Bytes().size() < h.needed) {
    // A scan keeps the thread's buffer at the first read's size: the rest goes to the
    // batch's room, after the bytes already read.
    const std::span<const uint8_t> head = buffer.Bytes();
    uint8_t* room = target->ChunkRoom(size_t(h.needed), LikelyDecodedSize(h.chunk.encoding, h.chunk.length));
    std::memcpy(room, head.data(), head.size());
    size_t have = head.size();
    while (have < h.needed) {
      const int64_t n = file.ReadAt(have, room + have, size_t(h.needed - have));
      if (n < 0) return Refuse(entry, "File mapping error.");
      if (n == 0) return Refuse(entry, "File size too small.");  // shortened since its length was told
      have += size_t(n);
    }
    return CheckChunk(h, room + kFileHeaderSize, entry, options, target, later);
  }
  if (buffer.Bytes().size() < h.needed && !buffer.Extend(file, h.needed)) return Refuse(entry, "File mapping error.");
  // Shortened since its length was told.
  if (buffer.Bytes().size() < h.needed) return Refuse(entry, "File size too small.");
  return CheckChunk(h, buffer.Bytes().data() + kFileHeaderSize, entry, options, target, later);
}

// Clears `entry`, puts `path` into it and opens the file; nullopt when the check is to go
// on with `file`.
std::optional<VerifyOutcome> OpenForCheck(const char* path, ObjectEntry& entry, InputFile& file) {
  std::memset(&entry, 0, sizeof entry);
  if (path == nullptr) return VerifyOutcome::CannotOpen;
  // A path cut to fit the entry would name another file; such a path is refused.
  const size_t length = std::strlen(path);
  if (length >= sizeof entry.path) return VerifyOutcome::PathTooLong;
  std::memcpy(entry.path, path, length + 1);
  if (!file.Open(path)) return VerifyOutcome::CannotOpen;
  return std::nullopt;
}

}  // namespace

const char* EntryTypeText(const ObjectEntry& entry) {
  if (entry.format == DatFormat && entry.type >= kObjectTypeCount) return "";
  return ObjectTypeText(entry.type);
}

void AddProblem(ObjectEntry& entry, const char* message, int32_t level) {
  std::string text(FieldView(entry.details));
  if (!text.empty()) text += " / ";
  text += message ? message : "";
  const size_t length = CutLength(text, kMaxDetailsLength);
  std::memcpy(entry.details, text.data(), length);
  entry.details[length] = '\0';
  entry.status = std::min(entry.status, level);
}

bool VerifyObjectFile(const InputFile& file, ObjectEntry& entry, const VerifyOptions& options) {
  return CheckOpenFile(file, entry, options) == VerifyOutcome::Listed;
}

bool VerifyObjectBytes(std::span<const uint8_t> fileBytes, ObjectEntry& entry, const VerifyOptions& options) {
  // No bytes at all are bytes too short for the headers (a file had nothing to read).
  if (fileBytes.empty()) {
    entry.status = Ok;
    entry.fileSize = 0;
    return Refuse(entry, "File size too small.") == VerifyOutcome::Listed;
  }
  Headers h;
  if (auto outcome = CheckHeaders(fileBytes, fileBytes.size(), entry, options, h)) return *outcome == VerifyOutcome::Listed;
  return CheckChunk(h, fileBytes.data() + kFileHeaderSize, entry, options, nullptr, nullptr) == VerifyOutcome::Listed;
}

VerifyOutcome VerifyObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions& options) {
  InputFile file;
  if (auto outcome = OpenForCheck(path, entry, file)) return *outcome;
  return CheckOpenFile(file, entry, options);
}

VerifyOutcome CheckPathUntilDigest(const char* path, ObjectEntry& entry, const VerifyOptions& options,
                                   BatchTarget& target, DigestToCome& rest) {
  rest = DigestToCome{};
  InputFile file;
  if (auto outcome = OpenForCheck(path, entry, file)) return *outcome;
  return CheckOpenFile(file, entry, options, &target, &rest);
}

void FinishCheck(ObjectEntry& entry, const Md5Digest& digest, bool compare) {
  std::memcpy(entry.md5, digest.data(), digest.size());
  if (compare) CompareWithCatalogue(entry);
}

}  // namespace quarvel
