#pragma once
// The check of one object file, and the record it fills.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "objfile/Md5.h"

namespace quarvel {

class InputFile;

enum VerifyStatus : int32_t { Error = 0, Warning = 1, Ok = 2 };

// What kind of object file an entry describes: an RCT2 object file (.DAT), or one of
// OpenRCT2's own, a zipped .parkobj or a JSON object (a loose .json, or object.json in
// an object folder). A zeroed entry is a DAT file's.
enum ObjectFormat : int32_t { DatFormat = 0, ParkObjFormat = 1, JsonFormat = 2 };

constexpr size_t kMaxIdentifierLength = 127;  // bytes of ObjectEntry::identifier's text

// One checked object file: a plain fixed-size record without pointers, copied whole
// between threads and kept by the object list.
struct ObjectEntry {
  int32_t status;
  int32_t source;
  uint32_t type;
  uint32_t checksum;
  uint8_t md5[16];
  int32_t imageCount;
  uint32_t decodedSize;
  uint32_t fileSize;
  uint32_t imageDirectoryOffset;
  char path[260];
  char details[256];
  char name[9];
  char stringText[255];
  // OpenRCT2's own object files (format ParkObjFormat or JsonFormat) fill the fields
  // above in the engine's terms:
  //   status, details  as for a DAT file; Error when OpenRCT2 refuses the object at its
  //                    index scan or on load, or crashes on it, Warning when it loads it
  //                    with a problem (an ignored locale, empty or placeholder images,
  //                    colours that turn transparent, a malformed version, a bad
  //                    sourceGame, an ignored originalId, ...); the details name each,
//                    in Windows-1252 as every details line
  //   source           the first sourceGame as an ObjectSource (Custom without one)
  //   type             the objectType's number, 0 to 20 (0 to 10 mean what a DAT file's
  //                    types mean); 21 when the file is refused before its objectType
  //                    is read (not a zip, bad JSON, ...)
  //   checksum, name   the checksum and the 8-character DAT name of its originalId when
  //                    the engine uses it (else 0 and empty)
  //   md5              the MD5 digest of the file's bytes
  //   imageCount       the images the engine builds when it loads the object
  //   decodedSize, fileSize  the file's size, both
  //   imageDirectoryOffset   0
  //   stringText       its name in the chosen language (the engine's locale for it, else
  //                    British English, else the first locale there is), in Windows-1252
  //                    as every stringText ('?' for what that code page lacks)
  // An object.json in an object folder is a loose JSON file like any other. The fields
  // below are UTF-8.
  int32_t format;        // ObjectFormat
  char identifier[kMaxIdentifierLength + 1];  // its id, "rct2.ride.funcake"
  char version[32];      // its version as the engine holds it, "X.Y.Z" ("1.0" is "1.0.0")
  char authors[256];     // its authors, joined by ", "
};

constexpr size_t kMaxDetailsLength = 254;

// A text field of an entry as a view: up to its first zero byte, never beyond the field.
template <size_t N>
constexpr std::string_view FieldView(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return std::string_view(field, length);
}

// The text of the entry's type as its format knows it: ObjectTypeText for types 0 to 10
// of a DAT file and 0 to 20 of an OpenRCT2 object; "" for any other.
const char* EntryTypeText(const ObjectEntry& entry);

// Appends " / " (when details is not empty) and `message` to details, never beyond 254
// characters (nor between a CR and its LF), and lowers status to `level`.
void AddProblem(ObjectEntry& entry, const char* message, int32_t level);

// What steers a check.
struct VerifyOptions {
  bool custom = false;   // leave the game's and the expansions' objects unlisted
  bool verify = true;    // compare the game's and the expansions' objects with the catalogue
  int32_t language = 0;  // the language of stringText
  bool subfolders = false;  // a folder's scan takes in its subfolders too, at any depth
};

// Checks the open file into `entry` (zeroed by the caller, path set). True when the
// entry is to be listed; then it is complete. False when the file is refused; the entry
// then holds what was found up to the refusal and the caller discards it.
//
// The file is read, never mapped, so a file that another program shortens meanwhile is
// refused ("File size too small.") instead of faulting. However large the file, a check
// holds at most 16 MiB of it (an Uncompressed chunk beyond that is read 1 MiB at a time)
// besides the decoder's two working areas of 8 MiB per thread.
bool VerifyObjectFile(const InputFile& file, ObjectEntry& entry, const VerifyOptions& options);

// The same check over an object file's bytes held in memory (an object carried inside
// another file, say; `fileBytes` stands for the whole file), with the same steps,
// messages and results, but for no bytes at all, which are "File size too small.". The
// caller zeroes `entry` and sets its path as for a file.
bool VerifyObjectBytes(std::span<const uint8_t> fileBytes, ObjectEntry& entry, const VerifyOptions& options);

// How the check of a path ended.
enum class VerifyOutcome {
  Listed,       // the entry is complete and to be listed
  Refused,      // the check refused the file; the details say why
  LeftOut,      // a game or expansion object, left out because the options say custom
  CannotOpen,   // the file cannot be opened for reading: missing, not a regular file,
                // not readable, or held by a writer
  PathTooLong,  // the path does not fit the entry's path buffer
  NotAnObject,  // a JSON file that is no object (listed only when all files are asked
                // for); the details say why
};

// The one way a file is opened and checked: clears `entry`, puts `path` into it, opens
// the file for reading (shared with other readers) and checks it.
VerifyOutcome VerifyObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions& options);

}  // namespace quarvel
