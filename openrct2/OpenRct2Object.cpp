#include "openrct2/OpenRct2Object.h"

#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/FolderSearch.h"

namespace quarvel {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(end[i])) return false;
  return true;
}

}  // namespace

int32_t ObjectFormatOfName(std::string_view fileName) {
  if (EndsWithNoCase(fileName, ".parkobj")) return ParkObjFormat;
  if (EndsWithNoCase(fileName, ".json")) return JsonFormat;
  if (EndsWithNoCase(fileName, ".dat") || EndsWithNoCase(fileName, ".pob")) return DatFormat;
  return -1;
}

VerifyOutcome CheckOpenRct2ObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions&) {
  std::memset(&entry, 0, sizeof entry);
  const size_t length = std::strlen(path);
  if (length >= sizeof entry.path) return VerifyOutcome::PathTooLong;
  std::memcpy(entry.path, path, length);
  entry.format = ObjectFormatOfName(FileNamePart(path));
  entry.status = Error;
  AddProblem(entry, "Not checked yet.", Error);
  return VerifyOutcome::Listed;
}

}  // namespace quarvel
