#pragma once
// Which files of a folder tree are object files, as OpenRCT2 takes them, and the one
// choice of the check for each: RCT2's DAT check, or the check of OpenRCT2's own files.
#include <span>
#include <string_view>

#include "objfile/ParallelScan.h"
#include "objfile/Verify.h"

namespace quarvel {

// The name patterns of the files OpenRCT2 reads as objects, case ignored: "*.dat",
// "*.pob", "*.json", "*.parkobj".
extern const char* const kObjectFilePatterns[4];
inline std::span<const char* const> ObjectFilePatterns() { return kObjectFilePatterns; }

// True for a name that OpenRCT2 reads with its own readers (.parkobj, .json).
bool IsOpenRct2ObjectName(std::string_view fileName);

// Checks the file at `path` into `entry` with the check its name calls for: a .parkobj or
// .json file with CheckOpenRct2ObjectPath, any other file (whatever its name) with
// VerifyObjectPath.
VerifyOutcome CheckObjectFilePath(const char* path, ObjectEntry& entry, const VerifyOptions& options);

// The scan's check for OpenRCT2's own files (OtherFormatCheck): takes a .parkobj or
// .json file and checks it with CheckOpenRct2ObjectPath; leaves every other file.
bool CheckOpenRct2ScanFile(CheckedFile& file, const VerifyOptions& options);

}  // namespace quarvel
