// Which kind a file is, told from its content, and the reading of the file.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "park/ParkChunk.h"
#include "park/ParkEntry.h"
#include "park/ParkReading.h"
#include "platform/InputFile.h"

namespace quarvel {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
  return true;
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// A whole object file: one chunk that decodes to data whose checksum is the header's.
bool IsObjectFile(std::span<const uint8_t> bytes) {
  ObjectHeader header;
  ChunkHeader chunk;
  if (!ReadFileHeaders(bytes, header, chunk) || bytes.size() - kFileHeaderSize < chunk.length) return false;
  std::vector<uint8_t> decoded;
  return DecodeChunk(chunk.encoding, bytes.data() + kFileHeaderSize, chunk.length, decoded) &&
         ObjectChecksum(header.Byte0(), header.name, decoded.data(), decoded.size()) == header.checksum;
}

}  // namespace

const char* ParkKindKey(ParkKind kind) {
  switch (kind) {
    case ParkKind::SavedGame: return "sv6";
    case ParkKind::Scenario: return "sc6";
    case ParkKind::TrackDesign: return "td6";
    case ParkKind::OpenRct2Park: return "park";
  }
  return "";
}

bool IsSoundPacked(const PackedObject& packed) {
  return packed.kind == PackedKind::Dat && packed.listed && packed.check.status != Error && packed.entryMatchesFile;
}

ParkRead ReadParkBytes(std::span<const uint8_t> bytes, std::string_view fileName, const VerifyOptions& options) {
  ParkRead out;
  if (bytes.size() > kMaxParkFileSize) {
    RefuseRead(out, ParkRefusal::TooLarge, "The file is larger than any park file can be.");
    return out;
  }
  // The strongest marks first: a magic number, a checksum that fits, then structure.
  if (ReadOpenRct2Park(bytes, options, out) || ReadTrackDesign(bytes, true, out) ||
      ReadSavedGameOrScenario(bytes, options, out) || ReadTrackDesign(bytes, false, out)) {
    if (out.Ok() && out.park.needs.size() > kMaxNeeds) {
      const ParkKind kind = out.park.kind;
      out = {};
      out.park.kind = kind;
      RefuseRead(out, ParkRefusal::TooLarge,
                 Format("The file names more than %zu distinct objects, more than any park needs.", kMaxNeeds));
    }
    return out;
  }
  out = {};
  if (StartsWith(bytes, "version https://git-lfs"))
    RefuseRead(out, ParkRefusal::GitLfsPointer, "The file is a Git LFS pointer, not the file it stands for.");
  else if (EndsWithNoCase(fileName, ".sea"))
    RefuseRead(out, ParkRefusal::EncryptedSea, "An encrypted RCT Classic scenario (.SEA): it cannot be read.");
  else if (IsObjectFile(bytes))
    RefuseRead(out, ParkRefusal::ObjectFile, "An object file (.DAT), not a park, scenario or track design.");
  else
    RefuseRead(out, ParkRefusal::NotAParkFile, "Not a saved game, scenario, track design or OpenRCT2 park.");
  return out;
}

ParkRead ReadParkFile(const char* path, const VerifyOptions& options) {
  ParkRead out;
  InputFile file;
  if (!path || !file.Open(path)) {
    RefuseRead(out, ParkRefusal::CannotOpen, "The file cannot be opened.");
    return out;
  }
  if (file.Size() > kMaxParkFileSize) {
    RefuseRead(out, ParkRefusal::TooLarge, "The file is larger than any park file can be.");
    return out;
  }
  FileBuffer buffer;
  if (!buffer.Read(file, kMaxParkFileSize + 1)) {
    if (file.Size() == 0)
      RefuseRead(out, ParkRefusal::NotAParkFile, "The file is empty.");
    else
      RefuseRead(out, ParkRefusal::CannotOpen, "The file cannot be read.");
    return out;
  }
  return ReadParkBytes(buffer.Bytes(), path, options);
}

}  // namespace quarvel
