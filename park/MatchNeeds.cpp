#include "park/MatchNeeds.h"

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

void MatchIdentifier(const ParkFile& park, const NeededObject& need, NeedMatch& match) {
  match.status = NeedStatus::OpenRct2;
  match.openRct2 = OpenRct2Outcome::Bundled;
  for (size_t i = 0; i < park.packed.size(); ++i)
    if (park.packed[i].kind == PackedKind::ParkObj && park.packed[i].identifier == need.identifier) {
      match.packed = match.openRct2Packed = i;
      match.openRct2 = OpenRct2Outcome::InstallsPacked;
      return;
    }
}

// OpenRCT2 looks a custom object up by its name among the folder's custom files, then
// among the objects the park carries.
void MatchByNameAlone(const ParkFile& park, const ObjectHeader& entry, FolderObjects& folder, NeedMatch& match) {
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

  if (IsConvertedFootpath(park, entry))
    match.openRct2 = OpenRct2Outcome::Converted;
  else if (!IsCustomEntry(entry))
    match.openRct2 = OpenRct2Outcome::Bundled;
  else if (entry.TypeBits() == ScenarioText)
    match.openRct2 = OpenRct2Outcome::NotNeeded;
  else
    MatchByNameAlone(park, entry, folder, match);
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

std::vector<NeedMatch> MatchNeeds(const ParkFile& park, FolderObjects& folder) {
  std::vector<NeedMatch> matches(park.needs.size());
  for (size_t i = 0; i < park.needs.size(); ++i) {
    const NeededObject& need = park.needs[i];
    if (need.kind == NeedKind::Json)
      MatchIdentifier(park, need, matches[i]);
    else
      MatchEntry(park, need.entry, folder, matches[i]);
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
  }
  return counts;
}

bool AllNeedsMet(const std::vector<NeedMatch>& matches) {
  const NeedCounts counts = CountNeeds(matches);
  return counts.missing == 0 && counts.otherVersion == 0;
}

}  // namespace quarvel
