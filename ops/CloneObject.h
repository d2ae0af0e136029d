#pragma once
// Cloning: a copy of an object file under a new object name, in the same folder,
// optionally marked as a custom object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quarvel {

struct ObjectEntry;

// Bit 0 of the flag word: the copy's source becomes Custom (the high four bits of byte 0
// are cleared; the type stays).
constexpr uint32_t kCloneMarkCustom = 1;

enum class CloneResult {
  Written,
  SameName,      // the new name equals the current one (trailing white space removed)
  InvalidName,   // the new name breaks the name rule
  CannotRead,    // the existing file cannot be opened or read, or is shorter than its header says
  CannotDecode,  // its chunk does not decode
  NotAFileName,  // the name cannot name a file on Windows (CloneFileNameProblem)
  PathTooLong,   // the new file's path would not fit a path buffer
  NameExists,    // a file (or folder) of the new file's name is there already
  CannotCreate,  // the new file cannot be created or cannot be written whole
};

// Why an object name that the name rule accepts still cannot name the copy's file
// "<name>.DAT" on Windows, where object files are shared: '|' is not allowed in a file
// name there, and CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (any letter case,
// trailing white space removed) name devices, not files, whatever their extension.
// Refused on every system, so that a copy made on one works on the others.
enum class FileNameProblem { None, ForbiddenCharacter, DeviceName };
struct CloneFileNameCheck {
  FileNameProblem problem = FileNameProblem::None;
  char character = 0;  // the forbidden character
};
CloneFileNameCheck CloneFileNameProblem(std::string_view newName);

// The steps of writing the copy, reported to a hook for fault tests.
enum class CloneStep {
  CopyCreated,    // the new file exists, still empty
  HeaderWritten,  // the header with the new name written
  ChunkWritten,   // the chunk written
};
// Returns false to make the step fail there.
using CloneStepHook = std::function<bool(CloneStep step)>;

// Where the copy of the file at `path` goes: "<folder of path><new name>.DAT", the new
// name's trailing white space removed.
std::string ClonePath(std::string_view path, std::string_view newName);

// Writes the copy of the entry's file at ClonePath: the existing
// header with the new name (blank-padded, letter case as given, trailing white space
// removed), byte 0 with the source cleared when `flags` asks for it, and the checksum
// for both, followed by the existing chunk byte for byte (bytes after the chunk are not
// copied). Never overwrites an existing file, and a copy that could not be written
// completely is removed again. `hook` sees each step of the write (fault tests).
CloneResult WriteObjectClone(const ObjectEntry& entry, const char* newName, uint32_t flags,
                             const CloneStepHook& hook = {});

}  // namespace quarvel
