#pragma once
// What a park needs against the object files of a folder, by the game's rule: an official
// object is found by its type and name, a custom one only by all of its flags, its name
// and its checksum. And what OpenRCT2, which finds every object by its name alone and
// brings the official ones itself, makes of the same need.
#include <cstddef>
#include <vector>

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
  OpenRct2,      // an OpenRCT2 identifier: one of the objects that come with OpenRCT2
};
// "present", "packed", "otherVersion", "missing", "openrct2".
const char* NeedStatusKey(NeedStatus status);

// What OpenRCT2 does with the need.
enum class OpenRct2Outcome {
  Bundled,           // an official object or an identifier: OpenRCT2 brings it itself
  Converted,         // an old footpath that OpenRCT2 replaces with its own footpath objects
  NotNeeded,         // a scenario text: OpenRCT2 does not load it from a file
  LoadsFile,         // it loads the folder's file that is the object (openRct2File)
  LoadsOtherObject,  // it loads the folder's file of the same name, another object (openRct2File)
  InstallsPacked,    // it installs the copy the park carries (openRct2Packed)
  NotFound,          // no file of its name: loading fails unless OpenRCT2 has it elsewhere
};
// "bundled", "converted", "notNeeded", "loadsFile", "loadsOtherObject", "installsPacked", "notFound".
const char* OpenRct2OutcomeKey(OpenRct2Outcome outcome);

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
};

// One answer per need, in the order of park.needs.
std::vector<NeedMatch> MatchNeeds(const ParkFile& park, FolderObjects& folder);

// How many needs have each status.
struct NeedCounts {
  size_t present = 0, packed = 0, otherVersion = 0, missing = 0, openRct2 = 0;
};
NeedCounts CountNeeds(const std::vector<NeedMatch>& matches);
// True when every need is present, packed or an OpenRCT2 identifier.
bool AllNeedsMet(const std::vector<NeedMatch>& matches);

}  // namespace quarvel
