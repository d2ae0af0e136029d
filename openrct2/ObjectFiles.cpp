/*
 * Picks the check for an object file by its name alone: .parkobj and .json names go to the
 * OpenRCT2 check, everything else to the DAT check, with the entry filled by whichever runs.
 */
#include "openrct2/ObjectFiles.h"

#include "openrct2/OpenRct2Object.h"
#include "platform/FolderSearch.h"

namespace quarvel {

const char* const kObjectFilePatterns[4] = {"*.dat", "*.pob", "*.json", "*.parkobj"};

bool IsOpenRct2ObjectName(std::string_view fileName) {
  const int32_t format = ObjectFormatOfName(fileName);
  return format == ParkObjFormat || format == JsonFormat;
}

VerifyOutcome CheckObjectFilePath(const char* path, ObjectEntry& entry, const VerifyOptions& options) {
  if (IsOpenRct2ObjectName(FileNamePart(path)))
    return CheckOpenRct2ObjectPath(path, entry, options);
  return VerifyObjectPath(path, entry, options);
}

bool CheckOpenRct2ScanFile(CheckedFile& file, const VerifyOptions& options) {
  // False means the file was not taken, and its outcome and entry stay untouched; true says
  // nothing of whether the object passed.
  if (!IsOpenRct2ObjectName(FileNamePart(file.path))) return false;
  file.outcome = CheckOpenRct2ObjectPath(file.path.c_str(), file.entry, options);
  return true;
}

}  // namespace quarvel
