#include "openrct2/OpenRct2Object.h"

#include <algorithm>
#include <cstring>

#include "objfile/ObjectFile.h"
#include "openrct2/DefinitionImages.h"
#include "openrct2/ObjectDefinition.h"
#include "openrct2/ObjectFields.h"
#include "openrct2/ObjectImages.h"
#include "platform/AsciiCase.h"
#include "platform/FolderSearch.h"
#include "platform/InputFile.h"
#include "text/ObjectText.h"

namespace quarvel {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(end[i])) return false;
  return true;
}

// Copies UTF-8 text into a field, cut at a whole character.
template <size_t N>
void PutText(char (&field)[N], std::string_view text) {
  size_t length = std::min(text.size(), N - 1);
  while (length > 0 && length < text.size() && (uint8_t(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(field, text.data(), length);
  field[length] = 0;
}

void PutProblem(ObjectEntry& entry, const std::string& utf8, int32_t level) {
  AddProblem(entry, Utf8ToWindows1252(utf8).c_str(), level);
}

// The findings into the entry: the fault first (it is what matters most to a player),
// then every warning.
void PutFindings(const Findings& findings, ObjectEntry& entry) {
  if (findings.Stopped()) PutProblem(entry, findings.FaultText(), Error);
  for (const auto& warning : findings.warnings()) PutProblem(entry, warning, Warning);
}

void PutFields(const ObjectFields& fields, const VerifyOptions& options, ObjectEntry& entry) {
  PutText(entry.identifier, fields.id);
  PutText(entry.version, fields.version.Text());
  std::string authors;
  for (const auto& author : fields.authors) authors += (authors.empty() ? "" : ", ") + author;
  PutText(entry.authors, authors);
  entry.source = fields.source;
  if (fields.originalIdUsed) {
    std::memcpy(entry.name, fields.originalId.name, 8);
    entry.name[8] = 0;
    entry.checksum = fields.originalId.checksum;
  }
  std::string text = Utf8ToWindows1252(ChosenText(fields.strings, "name", options.language));
  PutText(entry.stringText, text.substr(0, sizeof entry.stringText - 1));
}

}  // namespace

int32_t ObjectFormatOfName(std::string_view fileName) {
  if (EndsWithNoCase(fileName, ".parkobj")) return ParkObjFormat;
  if (EndsWithNoCase(fileName, ".json")) return JsonFormat;
  if (EndsWithNoCase(fileName, ".dat") || EndsWithNoCase(fileName, ".pob")) return DatFormat;
  return -1;
}

VerifyOutcome CheckOpenRct2ObjectBytes(std::span<const uint8_t> bytes, int32_t format, const char* folder,
                                       ObjectEntry& entry, const VerifyOptions& options) {
  entry.format = format;
  entry.status = Ok;
  entry.source = Custom;
  entry.type = kOpenRct2ObjectTypeCount;  // until its objectType is read
  entry.fileSize = uint32_t(std::min<uint64_t>(bytes.size(), UINT32_MAX));
  entry.decodedSize = entry.fileSize;
  const Md5Digest digest = Md5Of(bytes.data(), bytes.size());
  std::memcpy(entry.md5, digest.data(), sizeof entry.md5);

  Findings findings;
  ObjectDefinition definition;
  std::string notAnObject;
  if (!ReadObjectDefinition(bytes, format, folder, definition, findings, notAnObject)) {
    if (!notAnObject.empty()) {
      PutProblem(entry, notAnObject, Error);
      return VerifyOutcome::NotAnObject;
    }
    PutFindings(findings, entry);
    return VerifyOutcome::Listed;
  }
  entry.type = uint32_t(definition.type);
  ObjectFields fields;
  ReadObjectFields(definition.root, entry.type, format == JsonFormat, fields, findings);
  PutFields(fields, options, entry);
  if (options.custom && IsGameOrExpansion(fields.source)) return VerifyOutcome::LeftOut;
  // What goes wrong only when the object is loaded with its images.
  if (!findings.Stopped()) {
    ObjectImages images(*definition.members, {}, false);
    AddDefinitionImages(definition.root, entry.type, images, findings, definition.members.get());
    images.Report(findings);
    entry.imageCount = int32_t(std::min<int64_t>(images.Count(), INT32_MAX));
  }
  PutFindings(findings, entry);
  return VerifyOutcome::Listed;
}

VerifyOutcome CheckOpenRct2ObjectPath(const char* path, ObjectEntry& entry, const VerifyOptions& options) {
  std::memset(&entry, 0, sizeof entry);
  const size_t length = std::strlen(path);
  if (length >= sizeof entry.path) return VerifyOutcome::PathTooLong;
  std::memcpy(entry.path, path, length);
  const int32_t format = ObjectFormatOfName(FileNamePart(path));
  entry.format = format;
  InputFile file;
  if (!file.Open(path)) return VerifyOutcome::CannotOpen;
  const uint64_t limit = format == ParkObjFormat ? kMaxParkObjBytes : kMaxJsonFileBytes;
  FileBuffer buffer;
  if (file.Size() > limit) {
    entry.status = Ok;
    entry.fileSize = uint32_t(std::min<uint64_t>(file.Size(), UINT32_MAX));
    entry.decodedSize = entry.fileSize;
    AddProblem(entry,
               format == ParkObjFormat ? "Too large for Quarvel to check (over 256 MiB)"
                                       : "OpenRCT2 refuses this object: the JSON file is over 64 MiB",
               Error);
    return VerifyOutcome::Listed;
  }
  if (file.Size() > 0 && !buffer.Read(file, limit)) return VerifyOutcome::CannotOpen;
  return CheckOpenRct2ObjectBytes(buffer.Bytes(), format, FolderOfPath(path).c_str(), entry, options);
}

}  // namespace quarvel
