#pragma once
// Writing the objects a park carries into a folder as .DAT files, with the guarantees of
// every file Quarvel writes: a new file is created new and never overwrites anything, a
// file that could not be written completely is removed, an identical object already in
// the folder is not written again, and another object of the same name is never
// replaced: the new file gets a free name by the game's own naming rule.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "park/FolderObjects.h"
#include "park/ParkFile.h"

namespace quarvel {

enum class ExtractOutcome {
  Written,       // written as `fileName`
  AlreadyThere,  // the folder holds the same object as `fileName`: not written
  NotAnObject,   // the carried .DAT does not decode: not written
  Damaged,       // the carried .DAT decodes but the game cannot install it (IsSoundPacked): not written
  NotADatFile,   // an OpenRCT2 object file (.parkobj): not written
  NoFreeName,    // every file name the naming rule gives is taken
  PathTooLong,   // the new file's path would be too long
  CannotCreate,  // the folder refused the new file (missing, read-only, ...)
  WriteFailed,   // writing failed; what was written has been removed
};
// "written", "alreadyThere", "notAnObject", "damaged", "notADatFile", "noFreeName",
// "pathTooLong", "cannotCreate", "writeFailed".
const char* ExtractOutcomeKey(ExtractOutcome outcome);

struct ExtractResult {
  size_t packed = 0;  // the index in park.packed
  ExtractOutcome outcome = ExtractOutcome::NotAnObject;
  // Written: the new file; AlreadyThere: the file that is the object; CannotCreate,
  // WriteFailed: the file that was tried.
  std::string fileName;
  std::vector<std::string> sameName;  // files of the folder that hold another object of its name
  bool renamed = false;               // Written under a free name: the game's own name was taken
  bool deviceName = false;            // renamed because the game's own name is a Windows device's
  uint32_t error = 0;                 // CannotCreate, WriteFailed: the system's error code
};

// The steps of writing one object's file, reported to a hook for fault tests.
enum class ExtractStep {
  FileCreated,  // the new file beside its final name exists, still empty
  FileWritten,  // its bytes are written, it is not yet under its name
};
// Returns false to make the step fail there (as a failed write).
using ExtractStepHook = std::function<bool(ExtractStep step)>;

// Writes every packed object of `park` into `folder` (a folder path, with or without its
// final separator), one result per packed object in order. `objects` are the folder's
// rows as a scan found them; they tell which objects are there already. Files the scan
// did not list are never overwritten either: a name that is taken (by anything, a link
// included) is skipped (and a file there that is the same object counts as AlreadyThere).
// Each file is written under a name of its own beside its final one and given that name
// only when it is whole, and only when nothing has taken it meanwhile: another extract
// into the same folder at the same time that wrote the same object first is found, and
// the object is not written twice.
// `hook` sees the steps of each file's writing.
std::vector<ExtractResult> ExtractPackedObjects(const ParkFile& park, const std::string& folder, FolderObjects& objects,
                                                const ExtractStepHook& hook = {});

// The game's file name for an object it installs, without ".DAT": the name up to its
// first blank, in upper case. Characters that cannot stand in a file name become '_';
// an empty result is "00000000".
std::string InstalledFileStem(const char* name);
// The next name to try when `stem` is taken: its last character counts up through 0-9
// then A-Z, wrapping to 0 and carrying into the character before it (a character outside
// 0-9 A-Z counts as coming before 0). False when the carry runs past the first character.
bool NextFileStem(std::string& stem);

}  // namespace quarvel
