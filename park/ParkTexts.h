#pragma once
// The texts people read about a park file, in UTF-8: what it is, what each need's status
// means, what OpenRCT2 makes of it, and what writing out a packed object did. Shared by
// the window's Park Objects dialog and the command line.
#include <cstddef>
#include <string>
#include <vector>

#include "park/ExtractPacked.h"
#include "park/FolderObjects.h"
#include "park/MatchNeeds.h"
#include "park/ParkFile.h"

namespace quarvel {

// "Saved game (SV6)", "Scenario (SC6)", "Track design (TD6)", "OpenRCT2 park".
const char* ParkKindText(ParkKind kind);
// A count and its noun: "1 object", "2,345 objects".
std::string CountOf(size_t count, const char* one, const char* many);

// The kind with what tells files of it apart: "Saved game (SV6)", "OpenRCT2 park
// (format 57, zstd)".
std::string ParkKindDescription(const ParkFile& park);
// The scenario's name (the game's 8-bit text, Windows-1252) as UTF-8; "" for none.
std::string ScenarioNameText(const ParkFile& park);
// How many objects the file carries: "none", "5", "117 (114 .DAT files, 3 OpenRCT2 object
// files)".
std::string PackedCountText(const ParkFile& park);
// What keeps the file from loading in OpenRCT2, the needs it finds nowhere: "Nothing keeps
// this park from loading in OpenRCT2", "3 objects keep this park from loading in OpenRCT2"
// ("this track design" for a TD6).
std::string OpenRct2BlockersText(const ParkFile& park, const std::vector<NeedMatch>& matches);
// That first, then the needs by status: "Nothing keeps this park from loading in OpenRCT2;
// 627 objects: 600 present, 3 packed, 2 other versions, 22 missing" (and ", 14 OpenRCT2
// objects" where there are any).
std::string NeedCountsText(const ParkFile& park, const std::vector<NeedMatch>& matches);
// "valid"; "wrong: the game loads the file all the same" (SV6, SC6, TD6); "wrong: OpenRCT2
// refuses the file" (.park); "none to check".
std::string ChecksumResultText(const ParkFile& park);

// "Present", "Packed", "Other version", "Missing", "OpenRCT2".
const char* NeedStatusText(NeedStatus status);
// An entry's 8 name bytes as UTF-8 from Windows-1252, trailing blanks removed; an
// OpenRCT2 identifier as it stands.
std::string NeedNameText(const NeededObject& need);
// The object list's type texts ("Ride/Shop" ... "Scenario Text"); in an OpenRCT2 park
// also OpenRCT2's own types ("Terrain Surface" ... "Climate"); "(unknown type)" for others.
std::string NeedTypeText(const ParkFile& park, const NeededObject& need);
// What it comes with: "custom", "RCT2", "Wacky Worlds", "Time Twister", ... (ObjectProductText);
// for an identifier "OpenRCT2" when it is one of OpenRCT2's own objects, else "custom".
std::string NeedSourceText(const NeededObject& need, const NeedMatch& match);
// The folder's files that the status names: the file that is the object (Present), the
// other versions (OtherVersion), joined by ", "; "" otherwise.
std::string NeedFileText(const NeedMatch& match, const FolderObjects& folder);
// A sentence on the status: where the object is or what is missing, the product a missing
// official object comes with and whether the catalogue knows it (in an OpenRCT2 park: the
// identifier of OpenRCT2's own object that it is, the OpenRCT2 object file that carries its
// name), the other version OpenRCT2 takes for an identifier, the folder's OpenRCT2 object
// files of it that OpenRCT2 refuses, a damaged copy carried, files of its name of another type.
std::string NeedDetailsText(const ParkFile& park, const NeededObject& need, const NeedMatch& match,
                            const FolderObjects& folder);
// What OpenRCT2 does with the need, beginning with where it gets the object from:
// "OpenRCT2 brings it", "OpenRCT2 uses its own footpaths", "Not needed", "Folder: X.DAT",
// "Folder: X.DAT, another object", "Packed copy, installed", "Not found: keeps it from
// loading".
std::string OpenRct2OutcomeText(const NeedMatch& match, const FolderObjects& folder);
// What the reader of the In OpenRCT2 column should know: OpenRCT2 brings objects of its
// own, finds objects by identifier or DAT name, and a custom .DAT file by its name alone.
extern const char kOpenRct2Difference[];

// The object a packed copy is: its name (as NeedNameText) or its identifier.
std::string PackedNameText(const PackedObject& packed);
// One line for what writing out a packed object did, beginning with its name:
// "NAME: written as NAME.DAT", "NAME: written as NAMF.DAT, a free name (NAME.DAT is
// taken)", "NAME: skipped, X.DAT is the same object", "NAME: not written, ...",
// "NAME: failed, cannot create X.DAT: <the system's error text>".
std::string ExtractResultText(const ParkFile& park, const ExtractResult& result);
// True for the outcomes that are failures of the folder (CannotCreate, WriteFailed,
// PathTooLong, NoFreeName), not of the object.
bool IsExtractFailure(ExtractOutcome outcome);

}  // namespace quarvel
