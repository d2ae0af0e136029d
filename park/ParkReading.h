#pragma once
// What the readers of the four kinds share (not for use outside park/).
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "park/ParkFile.h"

namespace quarvel {

// Collects a park's needs as the readers meet them: one need per distinct entry or
// identifier, its uses counted. Past kMaxNeeds it collects one need more and then
// nothing (ReadParkBytes refuses such a file).
class NeedsCollector {
public:
  explicit NeedsCollector(ParkFile& park) : park_(park) {}

  // A 16-byte entry; `fromList` counts it as an entry of the object lists. Empty entries
  // are left out. True when it was not empty.
  bool AddEntry(const uint8_t* bytes, bool fromList = true, uint32_t listType = 0);
  void AddIdentifier(uint32_t listType, std::string identifier, std::string version);

private:
  NeededObject& Find(const std::string& key, bool& added);
  ParkFile& park_;
  std::map<std::string, size_t> index_;
  NeededObject overflow_;
};

// Adds a problem and lowers the park's status to its level.
void AddParkProblem(ParkFile& park, int32_t level, std::string text);

// Sets the checksum fields of a saved game, scenario or track design; a mismatch is a
// warning (the game loads such files).
void SetTrailingChecksum(ParkFile& park, uint32_t stored, uint32_t computed);

// Fills `out.refusal` and `out.message`; returns true (the file was recognised).
bool RefuseRead(ParkRead& out, ParkRefusal refusal, std::string message);

// Checks a packed .DAT in memory into `packed` (bytes set, entry set).
void CheckPackedObject(PackedObject& packed, const VerifyOptions& options);

// printf into a std::string. Checked as the printf it calls reads the format: with
// MinGW-w64 that is its own C99 printf (%zu and the others), not the system's.
std::string Format(const char* format, ...)
#if defined(__MINGW_PRINTF_FORMAT)
    __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)))
#elif defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The readers of each kind. Each returns false when the bytes are not of its kind (then
// `out` is untouched), true when they are: then `out` is read or refused.
bool ReadOpenRct2Park(std::span<const uint8_t> bytes, const VerifyOptions& options, ParkRead& out);
bool ReadSavedGameOrScenario(std::span<const uint8_t> bytes, const VerifyOptions& options, ParkRead& out);
// `checksumOnly`: recognise a track design only by its checksum (a damaged one is then
// not recognised); otherwise also one whose checksum is wrong but whose content is one.
bool ReadTrackDesign(std::span<const uint8_t> bytes, bool checksumOnly, ParkRead& out);

}  // namespace quarvel
