/*
 * Takes an object file from its path to a parsed definition with a known type. ReadObjectFileBytes
 * loads the bytes, and ReadObjectDefinition either unpacks object.json from a zip or uses the
 * bytes as they are, then both formats share the parse and the type check. Each check returns at
 * its first failure, so `out` may be partly filled after a false result.
 */
#include "openrct2/ObjectDefinition.h"

#include "objfile/Verify.h"
#include "openrct2/FolderMembers.h"
#include "openrct2/JsonText.h"
#include "openrct2/ObjectKinds.h"
#include "openrct2/ZipMembers.h"
#include "platform/FolderSearch.h"
#include "platform/InputFile.h"

namespace quarvel {

std::string FolderOfPath(const std::string& path) {
  size_t cut = path.size();
  while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
  if (cut == 0) return {};
  // "a/b.json" gives "a". For "/b.json" the separator is kept, since an empty result would mean
  // that there is no folder.
  return cut == 1 ? path.substr(0, 1) : path.substr(0, cut - 1);
}

bool ReadObjectFileBytes(const char* path, int32_t format, std::vector<uint8_t>& bytes) {
  bytes.clear();
  InputFile file;
  if (!file.Open(path)) return false;
  const uint64_t limit = format == ParkObjFormat ? kMaxParkObjBytes : kMaxJsonFileBytes;
  if (file.Size() > limit) return false;
  // An empty file counts as read. ReadObjectDefinition then deals with the missing content.
  if (file.Size() == 0) return true;
  FileBuffer buffer;
  if (!buffer.Read(file, limit)) return false;
  bytes.assign(buffer.Bytes().begin(), buffer.Bytes().end());
  return true;
}

bool ReadObjectDefinition(std::span<const uint8_t> bytes, int32_t format, const std::string& folder,
                          ObjectDefinition& out, Findings& findings, std::string& notAnObject) {
  std::span<const uint8_t> text = bytes;
  // Declared outside the zip branch because `text` views it until the parse is done.
  std::vector<uint8_t> member;
  const bool zip = format == ParkObjFormat;
  if (zip) {
    auto archive = std::make_unique<ZipMembers>();
    if (!archive->Open(bytes)) {
      findings.Stop(Fault::RefusedAtScan, "it is not a readable zip file");
      return false;
    }
    switch (archive->Read("object.json", kMaxJsonFileBytes, member)) {
      case MemberRead::Data: break;
      case MemberRead::NoData:
        findings.Stop(Fault::RefusedAtScan, "the zip holds no readable object.json at its top");
        return false;
      case MemberRead::TooLarge:
        findings.Stop(Fault::RefusedAtScan, "its object.json is over 64 MiB");
        return false;
    }
    text = member;
    // Handed over only once object.json has been read, so a refused zip leaves `out.members`
    // untouched.
    out.members = std::move(archive);
  } else {
    if (bytes.size() > kMaxJsonFileBytes) {
      findings.Stop(Fault::RefusedAtScan, "the JSON file is over 64 MiB");
      return false;
    }
    out.members = std::make_unique<FolderMembers>(folder);
  }
  std::string error;
  if (!ParseJsonText(text, out.root, error)) {
    // The parser's message: "[json.exception...] parse error at line L, column C: what".
    size_t from = error.find("parse error");
    from = from == std::string::npos ? 0 : from;
    std::string place = error.substr(from);
    const size_t colon = place.find(": ");
    if (colon != std::string::npos) place = place.substr(0, colon);
    findings.Stop(Fault::RefusedAtScan, std::string(zip ? "its object.json" : "the file") + " is not valid JSON (" + place + ")");
    return false;
  }
  if (!out.root.is_object()) {
    findings.Stop(Fault::RefusedAtScan, std::string(zip ? "its object.json" : "the JSON") + " is not a JSON object");
    return false;
  }
  auto type = out.root.find("objectType");
  out.type = type != out.root.end() && type->is_string() ? ObjectTypeOfName(type->get<std::string>()) : -1;
  if (out.type < 0) {
    // An objectType that is present but not text gets the second wording, as the key was found.
    const std::string why = type == out.root.end() ? "it has no objectType"
                                                   : "its objectType is not one OpenRCT2 knows";
    if (zip) {
      findings.Stop(Fault::RefusedAtScan, why);
    } else {
      notAnObject = "Not an OpenRCT2 object: " + why + " (OpenRCT2 skips it)";
    }
    return false;
  }
  return true;
}

}  // namespace quarvel
