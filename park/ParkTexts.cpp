#include "park/ParkTexts.h"

#include "park/ParkEntry.h"
#include "platform/ErrorText.h"
#include "text/ObjectText.h"
#include "text/Utility.h"

namespace quarvel {

namespace {

std::string NameText(const char* name) {
  return Windows1252ToUtf8(TrimTrailingSpace(std::string_view(name, kObjectNameLength)));
}

// The game's eleven types, and in an OpenRCT2 park OpenRCT2's own after them.
std::string TypeText(const ParkFile& park, uint32_t type) {
  const uint32_t known = park.kind == ParkKind::OpenRct2Park ? kOpenRct2ObjectTypeCount : kObjectTypeCount;
  if (type < known) return ObjectTypeText(type);
  return "(unknown type)";
}

std::string JoinFiles(const std::vector<size_t>& rows, const FolderObjects& folder) {
  std::string text;
  for (size_t row : rows) text += (text.empty() ? "" : ", ") + folder.FileName(row);
  return text;
}

}  // namespace

std::string CountOf(size_t count, const char* one, const char* many) {
  return std::string(FormatUnsigned(count)) + ' ' + (count == 1 ? one : many);
}

const char kOpenRct2Difference[] =
    "OpenRCT2 brings objects of its own (those of RCT2 and its expansion packs, and fan-made ones it adopted), "
    "finds them and the folder's OpenRCT2 object files by identifier or by the DAT name they carry, and finds a "
    "custom .DAT file by its name alone: another version of it loads there, but as another object.";

const char* ParkKindText(ParkKind kind) {
  switch (kind) {
    case ParkKind::SavedGame: return "Saved game (SV6)";
    case ParkKind::Scenario: return "Scenario (SC6)";
    case ParkKind::TrackDesign: return "Track design (TD6)";
    case ParkKind::OpenRct2Park: return "OpenRCT2 park";
  }
  return "";
}

std::string ParkKindDescription(const ParkFile& park) {
  std::string text = ParkKindText(park.kind);
  if (park.kind == ParkKind::OpenRct2Park) {
    const char* compression = park.compression == ParkCompression::Gzip   ? "gzip"
                              : park.compression == ParkCompression::Zstd ? "zstd"
                                                                          : "not compressed";
    text += " (format " + std::to_string(park.formatVersion) + ", " + compression + ")";
  }
  return text;
}

std::string ScenarioNameText(const ParkFile& park) { return Windows1252ToUtf8(park.scenarioName); }

std::string PackedCountText(const ParkFile& park) {
  if (park.packed.empty()) return "none";
  size_t dat = 0;
  for (const PackedObject& packed : park.packed) dat += packed.kind == PackedKind::Dat ? 1 : 0;
  std::string text = FormatUnsigned(park.packed.size());
  if (dat != park.packed.size())
    text += " (" + CountOf(dat, ".DAT file", ".DAT files") + ", " +
            CountOf(park.packed.size() - dat, "OpenRCT2 object file", "OpenRCT2 object files") + ")";
  return text;
}

std::string OpenRct2BlockersText(const ParkFile& park, const std::vector<NeedMatch>& matches) {
  const size_t notFound = CountNeeds(matches).notFound;
  const char* what = park.kind == ParkKind::TrackDesign ? "track design" : "park";
  if (notFound == 0) return std::string("Nothing keeps this ") + what + " from loading in OpenRCT2";
  return CountOf(notFound, "object", "objects") + (notFound == 1 ? " keeps" : " keep") + " this " + what +
         " from loading in OpenRCT2";
}

std::string NeedCountsText(const ParkFile& park, const std::vector<NeedMatch>& matches) {
  const NeedCounts counts = CountNeeds(matches);
  std::string text = OpenRct2BlockersText(park, matches) + "; " + CountOf(matches.size(), "object", "objects") +
                     ": " + FormatUnsigned(counts.present) +
                     " present, " + FormatUnsigned(counts.packed) + " packed, " +
                     CountOf(counts.otherVersion, "other version", "other versions") + ", " +
                     FormatUnsigned(counts.missing) + " missing";
  if (counts.openRct2 != 0) text += ", " + CountOf(counts.openRct2, "OpenRCT2 object", "OpenRCT2 objects");
  return text;
}

std::string ChecksumResultText(const ParkFile& park) {
  switch (park.checksum) {
    case ChecksumResult::Valid: return "valid";
    case ChecksumResult::Invalid:
      return park.kind == ParkKind::OpenRct2Park ? "wrong: OpenRCT2 refuses the file"
                                                 : "wrong: the game loads the file all the same";
    case ChecksumResult::NotChecked: break;
  }
  return "none to check";
}

const char* NeedStatusText(NeedStatus status) {
  switch (status) {
    case NeedStatus::Present: return "Present";
    case NeedStatus::Packed: return "Packed";
    case NeedStatus::OtherVersion: return "Other version";
    case NeedStatus::Missing: return "Missing";
    case NeedStatus::OpenRct2: return "OpenRCT2";
  }
  return "";
}

std::string NeedNameText(const NeededObject& need) {
  return need.kind == NeedKind::Json ? need.identifier : NameText(need.entry.name);
}

std::string NeedTypeText(const ParkFile& park, const NeededObject& need) {
  return TypeText(park, need.kind == NeedKind::Json ? need.listType : need.entry.TypeBits());
}

std::string NeedSourceText(const NeededObject& need, const NeedMatch& match) {
  if (need.kind == NeedKind::Json) return match.bundled != nullptr ? "OpenRCT2" : "custom";
  return ObjectProductText(match.product);
}

std::string NeedFileText(const NeedMatch& match, const FolderObjects& folder) {
  if (match.status == NeedStatus::Present) return folder.FileName(match.file);
  if (match.status == NeedStatus::OtherVersion) return JoinFiles(match.otherVersions, folder);
  return "";
}

std::string NeedDetailsText(const ParkFile& park, const NeededObject& need, const NeedMatch& match,
                            const FolderObjects& folder) {
  std::string text;
  const auto add = [&](const std::string& clause) { text += (text.empty() ? "" : "; ") + clause; };
  const auto addOpenRct2Notes = [&]() {
    if (!match.otherVersion.empty())
      add("OpenRCT2 takes its version " + match.otherVersion + " all the same");
    for (size_t row : match.refusedFiles) add(folder.FileName(row) + " has it, but OpenRCT2 refuses that file");
  };
  if (need.kind == NeedKind::Json) {
    switch (match.openRct2) {
      case OpenRct2Outcome::Bundled:
        text = "Comes with OpenRCT2";
        if (need.identifier != match.bundled->identifier) text += std::string(" as ") + match.bundled->identifier;
        break;
      case OpenRct2Outcome::InstallsPacked: text = "Not in the folder; the file carries it as an OpenRCT2 object file"; break;
      case OpenRct2Outcome::NotFound: text = "Not in the folder, and not one of OpenRCT2's own objects"; break;
      default: break;
    }
    if (!need.version.empty()) text += text.empty() ? "Version " + need.version : ", version " + need.version;
    addOpenRct2Notes();
    return text;
  }
  // An OpenRCT2 park's need met by OpenRCT2's own objects or the folder's OpenRCT2 object files.
  if (park.kind == ParkKind::OpenRct2Park && match.bundled != nullptr && match.status == NeedStatus::OpenRct2) {
    text = std::string("Comes with OpenRCT2 as ") + match.bundled->identifier;
  } else if (park.kind == ParkKind::OpenRct2Park && match.openRct2 == OpenRct2Outcome::NotNeeded) {
    text = "OpenRCT2 does without it";
  } else if (park.kind == ParkKind::OpenRct2Park && match.status == NeedStatus::Present &&
             folder.Rows()[match.file].format != DatFormat) {
    text = "An OpenRCT2 object file that carries its name (" +
           std::string(FieldView(folder.Rows()[match.file].identifier)) + ")";
  }
  switch (match.status) {
    case NeedStatus::Present: break;
    case NeedStatus::Packed: text = "Not in the folder; the file carries it"; break;
    case NeedStatus::OtherVersion: text = "The folder holds another version: the game does not take it for this one"; break;
    case NeedStatus::Missing:
      if (park.kind == ParkKind::OpenRct2Park) {
        text = "Not in the folder, and not one of OpenRCT2's own objects";
      } else if (match.product == ObjectProduct::Custom) {
        text = "Not in the folder";
      } else {
        text = std::string("Comes with ") + ObjectProductText(match.product);
        const bool catalogued = match.product == ObjectProduct::Rct2 || match.product == ObjectProduct::WackyWorlds ||
                                match.product == ObjectProduct::TimeTwister;
        if (catalogued && !match.inCatalogue) text += " (not in the catalogue)";
      }
      break;
    case NeedStatus::OpenRct2: break;
  }
  addOpenRct2Notes();
  if (match.unsoundPacked != kNoPacked) add("the file carries a damaged copy that the game cannot install");
  for (size_t row : match.otherTypes)
    add(folder.FileName(row) + " has its name but is of type " + TypeText(park, folder.Rows()[row].type));
  return text;
}

std::string OpenRct2OutcomeText(const NeedMatch& match, const FolderObjects& folder) {
  switch (match.openRct2) {
    case OpenRct2Outcome::Bundled: return "OpenRCT2 brings it";
    case OpenRct2Outcome::Converted: return "OpenRCT2 uses its own footpaths";
    case OpenRct2Outcome::NotNeeded: return "Not needed";
    case OpenRct2Outcome::LoadsFile: return "Folder: " + folder.FileName(match.openRct2File);
    case OpenRct2Outcome::LoadsOtherObject: return "Folder: " + folder.FileName(match.openRct2File) + ", another object";
    case OpenRct2Outcome::InstallsPacked: return "Packed copy, installed";
    case OpenRct2Outcome::NotFound: break;
  }
  return "Not found: keeps it from loading";
}

std::string PackedNameText(const PackedObject& packed) {
  return packed.kind == PackedKind::ParkObj ? packed.identifier : NameText(packed.entry.name);
}

bool IsExtractFailure(ExtractOutcome outcome) {
  return outcome == ExtractOutcome::CannotCreate || outcome == ExtractOutcome::WriteFailed ||
         outcome == ExtractOutcome::PathTooLong || outcome == ExtractOutcome::NoFreeName;
}

std::string ExtractResultText(const ParkFile& park, const ExtractResult& result) {
  const PackedObject& packed = park.packed[result.packed];
  const std::string head = PackedNameText(packed) + ": ";
  switch (result.outcome) {
    case ExtractOutcome::Written: {
      if (!result.renamed) return head + "written as " + result.fileName;
      if (result.deviceName) {
        const std::string own = InstalledFileStem(EntryAt(packed.bytes.data()).name);
        return head + "written as " + result.fileName + ", a free name (" + own + " names a device on Windows)";
      }
      // The name the game itself would give the file, from the file's own header.
      const std::string own = InstalledFileStem(EntryAt(packed.bytes.data()).name) + ".DAT";
      return head + "written as " + result.fileName + ", a free name (" + own + " is taken)";
    }
    case ExtractOutcome::AlreadyThere: return head + "skipped, " + result.fileName + " is the same object";
    case ExtractOutcome::NotAnObject: return head + "not written, the copy carried does not decode";
    case ExtractOutcome::Damaged: {
      const std::string why = packed.entryMatchesFile ? std::string(FieldView(packed.check.details))
                                                      : std::string("it is not the object the file names");
      return head + "not written, a damaged copy that the game cannot install" + (why.empty() ? "" : " (" + why + ")");
    }
    case ExtractOutcome::NotADatFile: return head + "not written, an OpenRCT2 object file (OpenRCT2 installs it itself)";
    case ExtractOutcome::NoFreeName: return head + "failed, every file name for it is taken";
    case ExtractOutcome::PathTooLong: return head + "failed, the path of its file would be too long";
    case ExtractOutcome::CannotCreate:
      return head + "failed, cannot create " + result.fileName + ": " + SystemErrorMessage(result.error);
    case ExtractOutcome::WriteFailed:
      return head + "failed, writing " + result.fileName + " failed: " + SystemErrorMessage(result.error);
  }
  return head;
}

}  // namespace quarvel
