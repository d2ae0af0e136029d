#pragma once
// What a park needs against the object files of a folder, by the game's rule: an official
// object is found by its type and name, a custom one only by all of its flags, its name
// and its checksum. And what OpenRCT2 makes of the same need: it brings objects of its own
// (found by identifier, or by the DAT name an originalId carries), takes the folder's
// OpenRCT2 object files the same way (one that carries a DAT name beats a .DAT file of that
// name) and finds a custom .DAT file by its name alone. For an OpenRCT2 park, which only
// OpenRCT2 opens, the status is OpenRCT2's answer.
#include <cstddef>
#include <string>
#include <vector>

#include "openrct2/BundledObjects.h"
#include "park/FolderObjects.h"
#include "park/ParkEntry.h"
#include "park/ParkFile.h"

namespace quarvel {

constexpr size_t kNoPacked = SIZE_MAX;

enum class NeedStatus {
  Present,       // a file of the folder is the object
  Packed,        // not in the folder, but the park carries it and the game installs it
  OtherVersion,  // a file of the folder has its name and type but is another object
  Missing,       // nowhere
  OpenRct2,      // an OpenRCT2 park's need that OpenRCT2 brings itself
};
// "present", "packed", "otherVersion", "missing", "openrct2".
const char* NeedStatusKey(NeedStatus status);

// What OpenRCT2 does with the need.
enum class OpenRct2Outcome {
  Bundled,           // one of OpenRCT2's own objects has its identifier or DAT name (bundled)
  Converted,         // an old footpath that OpenRCT2 replaces with its own footpath objects
  NotNeeded,         // a scenario text: OpenRCT2 does not load it from a file
  LoadsFile,         // it loads the folder's file that is the object (openRct2File): a .DAT
                     // file, or an OpenRCT2 object file of its identifier or DAT name
  LoadsOtherObject,  // it loads the folder's file of the same name, another object (openRct2File)
  InstallsPacked,    // it installs the copy the park carries (openRct2Packed)
  NotFound,          // no file of its name: loading fails unless OpenRCT2 has it elsewhere
};
// "bundled", "converted", "notNeeded", "loadsFile", "loadsOtherObject", "installsPacked", "notFound".
const char* OpenRct2OutcomeKey(OpenRct2Outcome outcome);

// Where OpenRCT2 gets the object from.
enum class NeedProvider {
  OpenRct2,   // its own objects (Bundled, Converted)
  Folder,     // a file of the folder (LoadsFile, LoadsOtherObject)
  Packed,     // the copy the park carries (InstallsPacked)
  NotNeeded,  // nothing: it does without (NotNeeded)
  None,       // nowhere: it keeps the park from loading (NotFound)
};
NeedProvider ProviderOf(OpenRct2Outcome outcome);
// "openrct2", "folder", "packed", "notNeeded", "none".
const char* NeedProviderKey(NeedProvider provider);

// One need's answer.
struct NeedMatch {
  NeedStatus status = NeedStatus::Missing;
  size_t file = kNoRow;               // Present: the row that is the object
  std::vector<size_t> otherVersions;  // rows of its name and type that are other objects
  std::vector<size_t> otherTypes;     // rows of its name and another type
  size_t packed = kNoPacked;          // the packed copy the game would install (or the .parkobj of the identifier)
  size_t unsoundPacked = kNoPacked;   // a packed copy of it that the game cannot install (damaged, wrong checksum)
  ObjectProduct product = ObjectProduct::Custom;  // Dat: what its source says it comes with
  bool inCatalogue = false;           // an object of RCT2 or an expansion that the catalogue knows
  OpenRct2Outcome openRct2 = OpenRct2Outcome::NotFound;
  size_t openRct2File = kNoRow;       // LoadsFile, LoadsOtherObject: the row
  size_t openRct2Packed = kNoPacked;  // InstallsPacked: the packed object
  const BundledObject* bundled = nullptr;  // Bundled: OpenRCT2's own object that it is
  // The version of the object OpenRCT2 takes for an identifier (its own, or the folder's
  // file), when it is another than the park names: information only, the engine takes
  // any version. Empty when they agree or the need is no identifier.
  std::string otherVersion;
  std::vector<size_t> refusedFiles;   // the folder's OpenRCT2 object files of it that OpenRCT2 refuses
};

// One answer per need, in the order of park.needs.
std::vector<NeedMatch> MatchNeeds(const ParkFile& park, FolderObjects& folder);

// How many needs have each status.
struct NeedCounts {
  size_t present = 0, packed = 0, otherVersion = 0, missing = 0, openRct2 = 0;
  // By where OpenRCT2 gets them; notFound keeps the park from loading in OpenRCT2.
  size_t fromOpenRct2 = 0, fromFolder = 0, fromPacked = 0, notNeeded = 0, notFound = 0;
};
NeedCounts CountNeeds(const std::vector<NeedMatch>& matches);
// True when every need is present, packed or brought by OpenRCT2 (no status Missing or
// OtherVersion).
bool AllNeedsMet(const std::vector<NeedMatch>& matches);

}  // namespace quarvel
