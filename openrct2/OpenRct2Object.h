#pragma once
// OpenRCT2's own object files: which files they are by name, and the check of one, in
// the engine's own terms (Error: it refuses or crashes on the file; Warning: it loads it
// with a problem; Ok otherwise).
#include <cstdint>
#include <span>
#include <string_view>

#include "objfile/Verify.h"

namespace quarvel {

// The format that OpenRCT2 reads a file of this name as, by its extension compared
// without regard to case: ".parkobj" ParkObjFormat, ".json" JsonFormat, ".dat" and
// ".pob" DatFormat; -1 for any other name.
int32_t ObjectFormatOfName(std::string_view fileName);

// Checks the .parkobj or JSON object at `path` into `entry`, as VerifyObjectPath does for
// a DAT file: clears `entry`, puts `path` and the format into it, and fills status,
// details, identifier, version, authors, type, source, image count, file size and the
// file's MD5 (ObjectEntry says what each field holds for these files). Listed for every
// object file, refused or not (status Error then); LeftOut for an object of the game or
// its expansions when options.custom is set; NotAnObject for a JSON file that is no
// object (the details say why); CannotOpen and PathTooLong as for a DAT file.
//
// What is read is bounded: a .parkobj of at most 256 MiB, a loose JSON file of at most
// 64 MiB (OpenRCT2's own limit), each member or image file at most 64 MiB however large
// its zip entry claims to be, PNG images of at most 16 Mi pixels each and 64 Mi pixels
// in all.
VerifyOutcome CheckOpenRct2ObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions& options);

// The same check over a file's bytes in memory, `format` ParkObjFormat or JsonFormat
// and `folder` the folder a loose JSON file's images are looked up in ("" for none).
// The caller zeroes `entry` and sets its path.
VerifyOutcome CheckOpenRct2ObjectBytes(std::span<const uint8_t> bytes, int32_t format, const char* folder,
                                       ObjectEntry& entry, const VerifyOptions& options);

}  // namespace quarvel
