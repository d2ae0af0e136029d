// ReadParkBytes on the input as a file of one of three names, then the matching of what it
// needs and the name clashes against a small folder of rows whose headers come from the
// input too. Whatever the input, the read ends with a park or a refusal, never a crash,
// and what it gives holds together.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "park/MatchNeeds.h"
#include "park/NameClashes.h"
#include "park/ParkEntry.h"
#include "park/ParkFile.h"

using namespace quarvel;

namespace {

// Rows named like the park's first needs, their headers taken from the input, so that
// every branch of the matching can be reached.
std::vector<ObjectEntry> RowsFor(const ParkFile& park, const uint8_t* data, size_t size) {
  std::vector<ObjectEntry> rows;
  for (size_t i = 0; i < park.needs.size() && rows.size() < 6; ++i) {
    if (park.needs[i].kind != NeedKind::Dat) continue;
    ObjectEntry row;
    std::memset(&row, 0, sizeof row);
    std::memcpy(row.name, park.needs[i].entry.name, kObjectNameLength);
    row.type = park.needs[i].entry.TypeBits() % kObjectTypeCount;
    row.source = size > i ? int32_t(data[i] % 5) - 1 : Custom;
    row.checksum = park.needs[i].entry.checksum ^ uint32_t(i & 1);
    std::snprintf(row.path, sizeof row.path, "/nowhere/ROW%zu.DAT", i);
    rows.push_back(row);
    if (i % 2 == 0) rows.push_back(row);  // a second file of the same name
  }
  return rows;
}

void CheckPark(const ParkFile& park, const uint8_t* data, size_t size) {
  int32_t lowest = Ok;
  for (const ParkProblem& problem : park.problems) {
    FuzzCheck(problem.level == Error || problem.level == Warning, "a problem is an Error or a Warning");
    FuzzCheck(!problem.text.empty(), "a problem says what it is");
    lowest = std::min(lowest, problem.level);
  }
  FuzzCheck(park.status == lowest, "the status is the lowest problem level");
  uint32_t uses = 0;
  for (const NeededObject& need : park.needs) uses += need.uses;
  FuzzCheck(uses == park.entriesNamed, "the needs' uses add up to the entries named");
  for (const PackedObject& packed : park.packed) {
    if (packed.kind != PackedKind::Dat) continue;
    FuzzCheck(packed.check.status >= Error && packed.check.status <= Ok, "a packed check has a status");
    FuzzCheck(strnlen(packed.check.details, sizeof packed.check.details) <= kMaxDetailsLength,
              "a packed check's details end in time");
    FuzzCheck(!IsSoundPacked(packed) || packed.listed, "a sound packed object decodes");
  }

  // Headers of the rows: every third unreadable, the others from the input.
  std::vector<ObjectEntry> rows = RowsFor(park, data, size);
  FolderObjects folder(rows, [&](const ObjectEntry& row) -> std::optional<ObjectHeader> {
    const size_t index = size_t(&row - rows.data());
    if (index % 3 == 2) return std::nullopt;
    ObjectHeader header;
    std::memcpy(header.name, row.name, kObjectNameLength);
    header.flags = size > index + 8 ? data[index + 8] : 0;
    header.checksum = row.checksum;
    return header;
  });
  const std::vector<NeedMatch> matches = MatchNeeds(park, folder);
  FuzzCheck(matches.size() == park.needs.size(), "one answer per need");
  for (size_t i = 0; i < matches.size(); ++i) {
    const NeedMatch& match = matches[i];
    FuzzCheck((match.status == NeedStatus::Present) == (match.file != kNoRow), "present exactly with a file");
    FuzzCheck(match.status != NeedStatus::Packed || IsSoundPacked(park.packed[match.packed]),
              "packed only with a sound packed object");
    const bool openRct2SeesToIt = match.openRct2 == OpenRct2Outcome::Bundled ||
                                  match.openRct2 == OpenRct2Outcome::Converted ||
                                  match.openRct2 == OpenRct2Outcome::NotNeeded;
    if (park.kind == ParkKind::OpenRct2Park)
      FuzzCheck((match.status == NeedStatus::OpenRct2) == openRct2SeesToIt, "OpenRCT2's own exactly when it brings it");
    else
      FuzzCheck(match.status != NeedStatus::OpenRct2 && park.needs[i].kind == NeedKind::Dat,
                "a file of the game names its objects by their entries and has the game's statuses");
    FuzzCheck(match.status != NeedStatus::OtherVersion || !match.otherVersions.empty(),
              "another version names its files");
  }
  for (const NameClash& clash : FindNameClashes(folder)) {
    FuzzCheck(clash.row < rows.size() && clash.other < rows.size() && clash.row != clash.other,
              "a clash names two rows");
    FuzzCheck(SameObjectName(rows[clash.row].name, rows[clash.other].name), "clashing rows share a name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"fuzz.sv6", "fuzz.SEA", "fuzz.park"};
  const char* name = kNames[size % 3];
  const ParkRead read = ReadParkBytes({data, size}, name);
  FuzzCheck(read.Ok() == read.message.empty(), "a refusal says why, a park does not");
  if (read.Ok()) CheckPark(read.park, data, size);
  return 0;
}
