#pragma once
// OpenRCT2's own object files: which files they are by name, and the check of one, in
// the engine's own terms (Error: it refuses or crashes on the file; Warning: it loads it
// with a problem; Ok otherwise).
#include <cstdint>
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
// file's MD5. NotAnObject for a JSON file that is no object (the details say why).
VerifyOutcome CheckOpenRct2ObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions& options);

}  // namespace quarvel
