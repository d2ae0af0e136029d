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
// there are any), Needs and, for an OpenRCT2 park, what OpenRCT2 does differently; then a
// table of its needs (Status, Name, Type, Source, File, In OpenRCT2 for an OpenRCT2 park,
// Details). A line on the folder comes first. Texts are shown by VisibleText.
void WriteParkTable(std::ostream& out, const std::vector<ParkReport>& reports, const ParkFolder& folder,
                    const FolderObjects& objects);

// The column names of the tab-separated form, in order: one line per need, the file's own
// fields repeated on each, texts escaped by EscapeTsv.
extern const char* const kParkTsvColumns[];
extern const size_t kParkTsvColumnCount;
void WriteParkTsv(std::ostream& out, const std::vector<ParkReport>& reports, const FolderObjects& objects);

// {"folder": {"path", "objects"} or null, "files": [{"path", "kind", "kindText",
//  "scenarioName", "formatVersion", "packed", "checksumResult", "problems", "counts",
//  "needs": [...]}], "unreadable": [{"path", "message"}]}. A need of a 16-byte entry has
// "flags", "name", "checksum", "type", "source", "product", "inCatalogue", "status",
// "file" and, for another version, "otherVersions"; an OpenRCT2 identifier has
// "identifier", "version" and the status "openrct2". In an OpenRCT2 park every need also
// has "openrct2" (OpenRct2OutcomeKey) and "openrct2File".
struct UnreadableFile {
  std::string path, message;
};
void WriteParkJson(std::ostream& out, const std::vector<ParkReport>& reports, const ParkFolder& folder,
                   const FolderObjects& objects, const std::vector<UnreadableFile>& unreadable);

}  // namespace quarvel
