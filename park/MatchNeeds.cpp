#include "park/MatchNeeds.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quarvel {

namespace {

// Footpaths that OpenRCT2 replaces with its own footpath surface, queue and railing
// objects when it loads an RCT2 park, or an OpenRCT2 park before format version 56.
bool IsConvertedFootpath(const ParkFile& park, const ObjectHeader& entry) {
  static const char* const kNames[] = {
      "PATHASH ", "PATHCRZY", "PATHDIRT", "PATHSPCE", "ROAD    ", "TARMAC  ", "TARMACB ", "TARMACG ",
      "1920PATH", "FUTRPATH", "FUTRPAT2", "JURRPATH", "MEDIPATH", "MYTHPATH", "RANBPATH", "PATHINVS",
      "PATHCLR ", "PAT25MKY", "JAINVSFP", "#RCT1PTS", "#RCT1PTG", "#RCT1PTR", "#RCT1PTB",
  };
  const bool converts = park.kind == ParkKind::SavedGame || park.kind == ParkKind::Scenario ||
                        (park.kind == ParkKind::OpenRct2Park && park.formatVersion < 56);
  if (!converts || entry.TypeBits() != Paths) return false;
  for (const char* name : kNames)
    if (SameObjectName(name, entry.name)) return true;
  return false;
}

// The three numbers a version text stands for, as the engine reads it: up to three fields
// split on '.', a field that is not a number and the fields after it 0, missing ones 0.
std::array<uint32_t, 3> VersionNumbers(std::string_view text) {
  std::array<uint32_t, 3> numbers{};
  for (size_t field = 0; field < numbers.size() && !text.empty(); ++field) {
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    uint32_t value = 0;
    if (part.empty()) return numbers;
    for (char c : part) {
      if (c < '0' || c > '9') return numbers;
      value = std::min<uint32_t>(value * 10 + uint32_t(c - '0'), 65535);
    }
    numbers[field] = value;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return numbers;
}

void NoteVersion(const NeededObject& need, std::string_view version, NeedMatch& match) {
  if (VersionNumbers(version) != VersionNumbers(need.version)) match.otherVersion = std::string(version);
}

// The folder's OpenRCT2 object files among `rows` that OpenRCT2 indexes: the first one
// (kNoRow for none); the refused ones are noted.
size_t FirstIndexed(std::span<const size_t> rows, const FolderObjects& folder, NeedMatch& match) {
  size_t first = kNoRow;
  for (size_t row : rows) {
    if (folder.RefusedByOpenRct2(row)) match.refusedFiles.push_back(row);
    else if (first == kNoRow) first = row;
  }
  return first;
}

// The identifier OpenRCT2 reads a park's identifier as: parks of early format versions name
// three of its ride objects by their old identifiers.
std::string_view IdentifierAsRead(const ParkFile& park, std::string_view identifier) {
  if (park.formatVersion <= 12 && identifier == "openrct2.ride.rmct1") return "openrct2.ride.hybrid_coaster";
  if (park.formatVersion <= 12 && identifier == "openrct2.ride.rmct2") return "openrct2.ride.single_rail_coaster";
  if (park.formatVersion <= 14 && identifier == "openrct2.ride.alp1") return "openrct2.ride.alpine_coaster";
  return identifier;
}

void MatchIdentifier(const ParkFile& park, const NeededObject& need, const FolderObjects& folder, NeedMatch& match) {
  const std::string_view identifier = IdentifierAsRead(park, need.identifier);
  const size_t file = FirstIndexed(folder.WithIdentifier(identifier), folder, match);
  if ((match.bundled = FindBundledObject(identifier)) != nullptr) {
    match.openRct2 = OpenRct2Outcome::Bundled;
    NoteVersion(need, match.bundled->version, match);
  } else if (file != kNoRow) {
    match.openRct2 = OpenRct2Outcome::LoadsFile;
    match.openRct2File = file;
    NoteVersion(need, FieldView(folder.Rows()[file].version), match);
  } else {
    match.openRct2 = OpenRct2Outcome::NotFound;
  }
  for (size_t i = 0; i < park.packed.size(); ++i)
    if (park.packed[i].kind == PackedKind::ParkObj && park.packed[i].identifier == need.identifier) {
      match.packed = i;
      if (match.openRct2 != OpenRct2Outcome::NotFound) break;
      match.openRct2 = OpenRct2Outcome::InstallsPacked;
      match.openRct2Packed = i;
      break;
    }
}

// OpenRCT2 looks a custom object up by its name among the folder's OpenRCT2 object files
// (one that carries the name beats a .DAT file of it) and custom .DAT files, then among
// the objects the park carries.
void MatchByNameAlone(const ParkFile& park, const ObjectHeader& entry, FolderObjects& folder, NeedMatch& match) {
  const size_t carrying = FirstIndexed(folder.CarryingDatName(entry.name), folder, match);
  if (carrying != kNoRow) {
    match.openRct2 = OpenRct2Outcome::LoadsFile;
    match.openRct2File = carrying;
    return;
  }
  for (size_t row : folder.Named(entry.name)) {
    const ObjectHeader& header = folder.Header(row);
    if (!IsCustomEntry(header)) continue;  // OpenRCT2 never takes an official .DAT from a folder
    if (IsSameObject(entry, header)) {
      match.openRct2 = OpenRct2Outcome::LoadsFile;
      match.openRct2File = row;
      return;
    }
    if (match.openRct2File == kNoRow) {
      match.openRct2 = OpenRct2Outcome::LoadsOtherObject;
      match.openRct2File = row;
    }
  }
  if (match.openRct2File != kNoRow) return;
  for (size_t i = 0; i < park.packed.size(); ++i) {
    const PackedObject& packed = park.packed[i];
    if (packed.kind == PackedKind::Dat && packed.listed && SameObjectName(packed.entry.name, entry.name)) {
      match.openRct2 = OpenRct2Outcome::InstallsPacked;
      match.openRct2Packed = i;
      return;
    }
  }
  match.openRct2 = OpenRct2Outcome::NotFound;
}

void MatchEntry(const ParkFile& park, const ObjectHeader& entry, FolderObjects& folder, NeedMatch& match) {
  match.product = ProductOf(entry.SourceCode());
  match.inCatalogue = CatalogueRowOf(entry) != nullptr;

  for (size_t row : folder.Named(entry.name)) {
    const ObjectHeader& header = folder.Header(row);
    if (IsSameObject(entry, header)) {
      if (match.file == kNoRow) match.file = row;
    } else if (header.TypeBits() == entry.TypeBits()) {
      match.otherVersions.push_back(row);
    } else {
      match.otherTypes.push_back(row);
    }
  }
  for (size_t i = 0; i < park.packed.size(); ++i) {
    const PackedObject& packed = park.packed[i];
    if (packed.kind != PackedKind::Dat || !IsSameObject(entry, packed.entry)) continue;
    if (IsSoundPacked(packed)) {
      if (match.packed == kNoPacked || SameEntry(entry, packed.entry)) match.packed = i;
    } else if (match.unsoundPacked == kNoPacked) {
      match.unsoundPacked = i;
    }
  }
  match.status = match.file != kNoRow            ? NeedStatus::Present
                 : match.packed != kNoPacked     ? NeedStatus::Packed
                 : !match.otherVersions.empty()  ? NeedStatus::OtherVersion
                                                 : NeedStatus::Missing;

  // OpenRCT2's own objects come first: one that carries the name beats any .DAT file.
  if (IsConvertedFootpath(park, entry))
    match.openRct2 = OpenRct2Outcome::Converted;
  else if ((match.bundled = FindBundledObjectByDatName(entry.name)) != nullptr)
    match.openRct2 = OpenRct2Outcome::Bundled;
  else if (entry.TypeBits() == ScenarioText)
    match.openRct2 = OpenRct2Outcome::NotNeeded;  // a scenario text it does not have is skipped
  else
    MatchByNameAlone(park, entry, folder, match);
}

// An OpenRCT2 park is OpenRCT2's alone: its status says what OpenRCT2 finds, and its file
// is the one OpenRCT2 loads (a .DAT file of the game's rule that OpenRCT2 does not take
// is none).
void TakeOpenRct2Status(NeedMatch& match) {
  if (match.openRct2 != OpenRct2Outcome::LoadsOtherObject) match.file = kNoRow;
  switch (match.openRct2) {
    case OpenRct2Outcome::Bundled:
    case OpenRct2Outcome::Converted:
    case OpenRct2Outcome::NotNeeded: match.status = NeedStatus::OpenRct2; break;  // OpenRCT2 sees to it
    case OpenRct2Outcome::LoadsFile:
      match.status = NeedStatus::Present;
      match.file = match.openRct2File;
      break;
    case OpenRct2Outcome::InstallsPacked:
      match.status = NeedStatus::Packed;
      match.packed = match.openRct2Packed;
      break;
    case OpenRct2Outcome::NotFound: match.status = NeedStatus::Missing; break;
    case OpenRct2Outcome::LoadsOtherObject: break;  // the game's rule's status stands
  }
}

}  // namespace

const char* NeedStatusKey(NeedStatus status) {
  switch (status) {
    case NeedStatus::Present: return "present";
    case NeedStatus::Packed: return "packed";
    case NeedStatus::OtherVersion: return "otherVersion";
    case NeedStatus::Missing: return "missing";
    case NeedStatus::OpenRct2: return "openrct2";
  }
  return "";
}

const char* OpenRct2OutcomeKey(OpenRct2Outcome outcome) {
  switch (outcome) {
    case OpenRct2Outcome::Bundled: return "bundled";
    case OpenRct2Outcome::Converted: return "converted";
    case OpenRct2Outcome::NotNeeded: return "notNeeded";
    case OpenRct2Outcome::LoadsFile: return "loadsFile";
    case OpenRct2Outcome::LoadsOtherObject: return "loadsOtherObject";
    case OpenRct2Outcome::InstallsPacked: return "installsPacked";
    case OpenRct2Outcome::NotFound: return "notFound";
  }
  return "";
}

NeedProvider ProviderOf(OpenRct2Outcome outcome) {
  switch (outcome) {
    case OpenRct2Outcome::Bundled:
    case OpenRct2Outcome::Converted: return NeedProvider::OpenRct2;
    case OpenRct2Outcome::LoadsFile:
    case OpenRct2Outcome::LoadsOtherObject: return NeedProvider::Folder;
    case OpenRct2Outcome::InstallsPacked: return NeedProvider::Packed;
    case OpenRct2Outcome::NotNeeded: return NeedProvider::NotNeeded;
    case OpenRct2Outcome::NotFound: break;
  }
  return NeedProvider::None;
}

const char* NeedProviderKey(NeedProvider provider) {
  switch (provider) {
    case NeedProvider::OpenRct2: return "openrct2";
    case NeedProvider::Folder: return "folder";
    case NeedProvider::Packed: return "packed";
    case NeedProvider::NotNeeded: return "notNeeded";
    case NeedProvider::None: break;
  }
  return "none";
}

std::vector<NeedMatch> MatchNeeds(const ParkFile& park, FolderObjects& folder) {
  std::vector<NeedMatch> matches(park.needs.size());
  for (size_t i = 0; i < park.needs.size(); ++i) {
    const NeededObject& need = park.needs[i];
    if (need.kind == NeedKind::Json)
      MatchIdentifier(park, need, folder, matches[i]);
    else
      MatchEntry(park, need.entry, folder, matches[i]);
    if (park.kind == ParkKind::OpenRct2Park) TakeOpenRct2Status(matches[i]);
  }
  return matches;
}

NeedCounts CountNeeds(const std::vector<NeedMatch>& matches) {
  NeedCounts counts;
  for (const NeedMatch& match : matches) {
    switch (match.status) {
      case NeedStatus::Present: ++counts.present; break;
      case NeedStatus::Packed: ++counts.packed; break;
      case NeedStatus::OtherVersion: ++counts.otherVersion; break;
      case NeedStatus::Missing: ++counts.missing; break;
      case NeedStatus::OpenRct2: ++counts.openRct2; break;
    }
    switch (ProviderOf(match.openRct2)) {
      case NeedProvider::OpenRct2: ++counts.fromOpenRct2; break;
      case NeedProvider::Folder: ++counts.fromFolder; break;
      case NeedProvider::Packed: ++counts.fromPacked; break;
      case NeedProvider::NotNeeded: ++counts.notNeeded; break;
      case NeedProvider::None: ++counts.notFound; break;
    }
  }
  return counts;
}

bool AllNeedsMet(const std::vector<NeedMatch>& matches) {
  const NeedCounts counts = CountNeeds(matches);
  return counts.missing == 0 && counts.otherVersion == 0;
}

}  // namespace quarvel
