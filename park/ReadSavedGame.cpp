// Saved games (SV6) and scenarios (SC6): a header chunk, for a scenario its info chunk,
// the packed objects (each a whole .DAT file, no chunk around them), the 721-entry object
// list chunk, the chunks of the park's state, and the sum of all bytes before it as the
// last 4 bytes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "park/ParkChunk.h"
#include "park/ParkEntry.h"
#include "park/ParkReading.h"

namespace quarvel {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kInfoSize = 0x198;
constexpr size_t kInfoNameAt = 0x48;
constexpr size_t kInfoNameSize = 64;
constexpr size_t kInfoEntryAt = 0x188;
constexpr size_t kListEntries = 721;
constexpr size_t kListSize = kListEntries * kEntrySize;  // 11,536
// The chunks after the object list: the rest of a saved game's state in 3, a scenario's in 10.
constexpr int kSavedGameStateChunks = 3;
constexpr int kScenarioStateChunks = 10;
constexpr size_t kChecksumSize = 4;

const char* ChunkProblemText(ChunkProblem problem) {
  switch (problem) {
    case ChunkProblem::PastEnd: return "runs past the end of the file";
    case ChunkProblem::BadEncoding: return "has an unknown encoding";
    case ChunkProblem::TooLong: return "is longer than the game accepts";
    case ChunkProblem::None: break;
  }
  return "";
}

// A decoded chunk cut or padded with zeros to the size the game reads it into.
void FitTo(std::vector<uint8_t>& data, size_t size) { data.resize(size, 0); }

}  // namespace

bool ReadSavedGameOrScenario(std::span<const uint8_t> bytes, const VerifyOptions& options, ParkRead& out) {
  // The header chunk must decode and name one of the two kinds; otherwise this is not one.
  StoredChunk chunk;
  std::vector<uint8_t> header;
  if (ReadStoredChunk(bytes, 0, chunk) != ChunkProblem::None ||
      !DecodeParkChunk(chunk.encoding, bytes.subspan(chunk.dataAt, chunk.length), header) || header[0] > 1)
    return false;

  ParkFile& park = out.park;
  park.kind = header[0] == 0 ? ParkKind::SavedGame : ParkKind::Scenario;
  const bool scenario = park.kind == ParkKind::Scenario;
  const char* kind = scenario ? "scenario" : "saved game";
  if (header.size() != kHeaderSize)
    AddParkProblem(park, Warning, Format("The header chunk is %zu bytes long, not %zu.", header.size(), kHeaderSize));
  FitTo(header, kHeaderSize);
  const uint16_t packedCount = ReadU16(header, 2);
  park.formatVersion = ReadU32(header, 4);
  park.buildNumber = ReadU32(header, 8);
  size_t at = chunk.dataAt + chunk.length;
  NeedsCollector needs(park);

  std::vector<uint8_t> info;
  if (scenario) {
    const ChunkProblem problem = ReadStoredChunk(bytes, at, chunk);
    if (problem != ChunkProblem::None)
      return RefuseRead(out, ParkRefusal::Damaged,
                        Format("The scenario is damaged: its info chunk %s.", ChunkProblemText(problem)));
    if (!DecodeParkChunk(chunk.encoding, bytes.subspan(chunk.dataAt, chunk.length), info))
      return RefuseRead(out, ParkRefusal::Damaged, "The scenario is damaged: its info chunk does not decode.");
    if (info.size() != kInfoSize)
      AddParkProblem(park, Warning, Format("The info chunk is %zu bytes long, not %zu.", info.size(), kInfoSize));
    FitTo(info, kInfoSize);
    const char* name = reinterpret_cast<const char*>(info.data() + kInfoNameAt);
    park.scenarioName.assign(name, strnlen(name, kInfoNameSize));
    at = chunk.dataAt + chunk.length;
  }

  // The packed objects: as many whole .DAT files as the header says.
  for (uint32_t i = 0; i < packedCount; ++i) {
    if (bytes.size() - at < kFileHeaderSize ||
        bytes.size() - at - kFileHeaderSize < ReadU32(bytes, at + kObjectHeaderSize + 1))
      return RefuseRead(out, ParkRefusal::Damaged,
                        Format("The %s is damaged: packed object %u of %u runs past the end of the file.", kind,
                               unsigned(i + 1), unsigned(packedCount)));
    const size_t size = kFileHeaderSize + ReadU32(bytes, at + kObjectHeaderSize + 1);
    PackedObject& packed = park.packed.emplace_back();
    packed.entry = EntryAt(bytes.data() + at);
    packed.bytes.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
    CheckPackedObject(packed, options);
    at += size;
  }

  // The object list. A wrong packed count would have thrown the reading off before it.
  std::vector<uint8_t> list;
  const ChunkProblem listProblem = ReadStoredChunk(bytes, at, chunk);
  if (listProblem != ChunkProblem::None)
    return RefuseRead(out, ParkRefusal::Damaged,
                      Format("The %s is damaged: its object list %s.", kind, ChunkProblemText(listProblem)));
  if (!DecodeParkChunk(chunk.encoding, bytes.subspan(chunk.dataAt, chunk.length), list))
    return RefuseRead(out, ParkRefusal::Damaged, Format("The %s is damaged: its object list does not decode.", kind));
  if (list.size() != kListSize)
    AddParkProblem(park, Warning,
                   Format("The object list is %zu bytes long, not %zu.", list.size(), kListSize));
  FitTo(list, kListSize);
  for (size_t slot = 0; slot < kListEntries; ++slot) needs.AddEntry(list.data() + slot * kEntrySize);
  // A scenario also names its own text object in its info chunk (the same as slot 720).
  if (scenario) needs.AddEntry(info.data() + kInfoEntryAt, false);
  at = chunk.dataAt + chunk.length;

  // The park's state: walked and decoded, not kept.
  const int stateChunks = scenario ? kScenarioStateChunks : kSavedGameStateChunks;
  std::vector<uint8_t> scratch;
  bool whole = true;
  for (int i = 0; i < stateChunks; ++i) {
    const int number = 3 + i;  // the header is chunk 0, a scenario's info 1, the list 2
    const ChunkProblem problem = ReadStoredChunk(bytes, at, chunk);
    if (problem != ChunkProblem::None) {
      AddParkProblem(park, Error, Format("The %s is damaged: chunk %d %s.", kind, number, ChunkProblemText(problem)));
      whole = false;
      break;
    }
    if (!DecodeParkChunk(chunk.encoding, bytes.subspan(chunk.dataAt, chunk.length), scratch))
      AddParkProblem(park, Error, Format("The %s is damaged: chunk %d does not decode.", kind, number));
    at = chunk.dataAt + chunk.length;
  }

  // The checksum: the file's last 4 bytes, the sum of every byte before them.
  if (!whole) return true;
  const size_t left = bytes.size() - at;
  if (left < kChecksumSize) {
    AddParkProblem(park, Error, Format("The %s is cut short: it ends before its checksum.", kind));
    return true;
  }
  if (left > kChecksumSize)
    AddParkProblem(park, Warning, Format("%zu bytes lie between the last chunk and the checksum.", left - kChecksumSize));
  const size_t checksumAt = bytes.size() - kChecksumSize;
  SetTrailingChecksum(park, ReadU32(bytes, checksumAt), ParkByteSum(bytes.first(checksumAt)));
  return true;
}

}  // namespace quarvel
