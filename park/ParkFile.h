#pragma once
// Saved games (SV6), scenarios (SC6), track designs (TD6) and OpenRCT2 parks (.park): what
// a file is, the objects it needs and the objects it carries inside it. Files are told
// apart by their content, not by their names.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"

namespace quarvel {

enum class ParkKind { SavedGame, Scenario, TrackDesign, OpenRct2Park };

// "sv6", "sc6", "td6", "park".
const char* ParkKindKey(ParkKind kind);

// How a park names an object: by its 16-byte entry, or (OpenRCT2 parks) by an identifier
// of one of OpenRCT2's own objects.
enum class NeedKind { Dat, Json };

// One object the park needs. Repeated entries are one need.
struct NeededObject {
  NeedKind kind = NeedKind::Dat;
  ObjectHeader entry;       // Dat: flags, name and checksum as the park names them
  std::string identifier;   // Json: the identifier, e.g. "rct2.footpath_surface.ash"
  std::string version;      // Json: its version text ("1.0.0"), possibly empty
  uint32_t listType = 0;    // OpenRCT2 parks: the object type of the list that names it
  uint32_t uses = 0;        // how many entries of the park's object lists name it
};

// How an OpenRCT2 park carries an object: a .DAT file or an OpenRCT2 object file.
enum class PackedKind { Dat, ParkObj };

// One object file carried inside the park.
struct PackedObject {
  PackedKind kind = PackedKind::Dat;
  ObjectHeader entry;           // Dat: the entry the park gives for it
  std::string identifier;       // ParkObj: its identifier
  std::vector<uint8_t> bytes;   // the whole file as carried
  // Dat: the object check of `bytes`, exactly as for a .DAT file of the folder (path left
  // empty). `listed` is the check's answer: false when the chunk does not decode.
  bool listed = false;
  ObjectEntry check{};
  bool entryMatchesFile = true;  // Dat: the park's entry equals the file's own first 16 bytes
};

// A packed .DAT that the game can install: it decodes, its checksum is right, and it is
// the object the park says it is.
bool IsSoundPacked(const PackedObject& packed);

enum class ParkCompression { None, Gzip, Zstd };

enum class ChecksumResult {
  Valid,
  Invalid,     // a warning for SV6, SC6 and TD6 (the game loads them); OpenRCT2 refuses such a .park
  NotChecked,  // the file has none that can be checked (a .park of format version 0, a cut file)
};

// Something wrong found while reading a file that was still read: a VerifyStatus level
// (Error: the game will not load the file as it is; Warning: it will) and a text.
struct ParkProblem {
  int32_t level = Warning;
  std::string text;
};

struct ParkFile {
  ParkKind kind = ParkKind::SavedGame;
  std::string scenarioName;      // SC6: the scenario's name (the game's 8-bit text); else empty
  uint32_t formatVersion = 0;    // SV6/SC6: header version (120001); TD6: 2 or 3; .park: target version
  uint32_t minimumVersion = 0;   // .park: the oldest reader version that can read it
  uint32_t buildNumber = 0;      // SV6/SC6: the game build that wrote it
  ParkCompression compression = ParkCompression::None;  // .park
  ChecksumResult checksum = ChecksumResult::NotChecked;
  uint64_t storedChecksum = 0;   // as the file holds it (.park: the header's 64-bit hash)
  uint64_t computedChecksum = 0;
  std::vector<NeededObject> needs;  // distinct, in the order first named
  uint32_t entriesNamed = 0;     // entries of the object lists that name an object, repeats included
  std::vector<PackedObject> packed;
  // Why the packed objects could not all be read (the chunk that carries them is
  // damaged: `packed` holds those before the damage); empty when they could.
  std::string packedDamage;
  std::vector<ParkProblem> problems;
  int32_t status = Ok;           // the lowest level among `problems`; Ok when there are none
};

// Why a file was not read.
enum class ParkRefusal {
  None,
  CannotOpen,     // missing, not a file, unreadable, or held by another program
  TooLarge,       // larger than any park file can be
  NotAParkFile,   // none of the kinds this reads
  ObjectFile,     // an object file (.DAT)
  TrackDesignTd4, // an RCT1 track design
  EncryptedSea,   // an encrypted RCT Classic scenario
  NewerOpenRct2,  // an OpenRCT2 park that needs a newer reader
  GitLfsPointer,  // a Git LFS pointer in place of the file
  Damaged,        // of a known kind, but too damaged to tell what it needs
};

struct ParkRead {
  ParkRefusal refusal = ParkRefusal::None;
  std::string message;  // why it was refused, as a sentence; empty when read
  ParkFile park;        // complete when read

  bool Ok() const { return refusal == ParkRefusal::None; }
};

// The newest OpenRCT2 park format version this reader knows.
constexpr uint32_t kParkReaderVersion = 60;
// No file larger than this is read.
constexpr uint64_t kMaxParkFileSize = 256ull * 1024 * 1024;

// What one file may make the reader hold, beyond the file itself, in limits no real file
// meets; a file past one is refused (TooLarge) or, for the packed objects, read up to it
// (a problem of level Error).
// An OpenRCT2 park's object lists: real ones take tens of KB.
constexpr uint64_t kMaxObjectsChunkSize = 16ull * 1024 * 1024;
// An OpenRCT2 park's packed objects, as carried: its object files and their lengths.
constexpr uint64_t kMaxPackedChunkSize = 128ull * 1024 * 1024;
// The entries of one object type that OpenRCT2 takes; those past it it ignores, and so
// does the reader (a warning).
constexpr uint32_t kMaxObjectsOfAType = 2047;
// The distinct objects a file may need, of every kind together.
constexpr size_t kMaxNeeds = 65536;
// The objects a file may carry.
constexpr size_t kMaxPackedObjects = 65536;

// Reads the file at `path` (opened without sharing). Packed .DAT objects are checked with
// `options` (its `custom` flag aside: every packed object is checked).
ParkRead ReadParkFile(const char* path, const VerifyOptions& options = {});
// The same over a file's bytes in memory; `fileName` is only used to recognise an
// encrypted scenario, whose content cannot tell.
ParkRead ReadParkBytes(std::span<const uint8_t> bytes, std::string_view fileName, const VerifyOptions& options = {});

}  // namespace quarvel
