#pragma once
// The three forms of quarvel-cli park's result: blocks for people, tab-separated values
// and JSON for programs. Each file's needs come in the order the file names them.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "park/FolderObjects.h"
#include "park/MatchNeeds.h"
#include "park/ParkFile.h"

namespace quarvel {

// One file read and matched.
struct ParkReport {
  std::string path;
  ParkFile park;
  std::vector<NeedMatch> matches;
};

// The folder matched against: its path and how many objects it lists; none without --folder.
struct ParkFolder {
  std::optional<std::string> path;
  size_t listed = 0;
};

// "valid", "invalid", "notChecked".
const char* ChecksumResultKey(ChecksumResult result);

// For each file: File, Kind, Scenario (when it has one), Packed, Checksum, Problems (when
// there are any), Needs (what keeps it from loading in OpenRCT2 first) and what OpenRCT2
// does differently; then a table of its needs (Status, Name, Type, Source, File, In
// OpenRCT2, Details). A line on the folder comes first. Texts are shown by VisibleText.
void WriteParkTable(std::ostream& out, const std::vector<ParkReport>& reports, const ParkFolder& folder,
                    const FolderObjects& objects);

// The column names of the tab-separated form, in order: one line per need, the file's own
// fields repeated on each, texts escaped by EscapeTsv.
extern const char* const kParkTsvColumns[];
extern const size_t kParkTsvColumnCount;
void WriteParkTsv(std::ostream& out, const std::vector<ParkReport>& reports, const FolderObjects& objects);

// {"folder": {"path", "objects"} or null, "files": [{"path", "kind", "kindText",
//  "scenarioName", "formatVersion", "packed", "checksumResult", "problems",
//  "openrct2Missing" (the needs that keep it from loading in OpenRCT2), "counts" (by
//  status), "providers" (by NeedProviderKey), "needs": [...]}], "unreadable": [{"path",
//  "message"}]}. A need of a 16-byte entry has "flags", "name", "checksum", "type",
// "source", "product", "inCatalogue", "status", "file" and, for another version,
// "otherVersions"; an OpenRCT2 identifier has "identifier", "version" and "status". Every
// need also has "openrct2" (OpenRct2OutcomeKey), "openrct2File", "provider"
// (NeedProviderKey), "openrct2Object" (the identifier of OpenRCT2's own object that meets
// it, or null) and "openrct2Version" (the other version OpenRCT2 takes for an identifier,
// or null).
struct UnreadableFile {
  std::string path, message;
};
void WriteParkJson(std::ostream& out, const std::vector<ParkReport>& reports, const ParkFolder& folder,
                   const FolderObjects& objects, const std::vector<UnreadableFile>& unreadable);

}  // namespace quarvel
