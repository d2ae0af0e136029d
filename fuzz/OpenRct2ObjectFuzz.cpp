// The check of an OpenRCT2 object file (CheckOpenRct2ObjectBytes) and the viewer's image
// table of it (BuildOpenRct2ImageTable) over the input's bytes: the first byte chooses
// the format (even: a .parkobj, odd: a loose JSON file), the rest is the file. The entry
// must come out whole, and the table, when there is one, must hold as many images as the
// check counted (when the object passes the index scan), each entry within it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include "FuzzSupport.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "openrct2/ObjectImageTable.h"
#include "openrct2/OpenRct2Object.h"

using namespace quarvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t format = (data[0] & 1) ? JsonFormat : ParkObjFormat;
  const std::span<const uint8_t> file(data + 1, size - 1);
  ObjectEntry entry{};
  std::memcpy(entry.path, "fuzz.parkobj", 13);
  VerifyOptions options;
  options.language = data[0] >> 1;
  const VerifyOutcome outcome = CheckOpenRct2ObjectBytes(file, format, "", entry, options);
  FuzzCheck(strnlen(entry.details, sizeof entry.details) <= kMaxDetailsLength, "details end within 254 characters");
  FuzzCheck(entry.status >= Error && entry.status <= Ok, "status is a VerifyStatus");
  FuzzCheck((entry.status == Ok) == (entry.details[0] == '\0'), "Ok exactly when nothing was found");
  FuzzCheck(strnlen(entry.identifier, sizeof entry.identifier) < sizeof entry.identifier, "identifier ends");
  FuzzCheck(strnlen(entry.version, sizeof entry.version) < sizeof entry.version, "version ends");
  FuzzCheck(strnlen(entry.authors, sizeof entry.authors) < sizeof entry.authors, "authors end");
  FuzzCheck(strnlen(entry.stringText, sizeof entry.stringText) < sizeof entry.stringText, "stringText ends");
  FuzzCheck(entry.fileSize == file.size(), "fileSize is the file's length");
  FuzzCheck(entry.format == format, "the format is the one asked for");
  if (outcome != VerifyOutcome::Listed) return 0;
  FuzzCheck(entry.type < kOpenRct2ObjectTypeCount || entry.status == Error, "a readable object has a known type");
  FuzzCheck(entry.imageCount >= 0, "the image count is not negative");

  const ImageTableResult table = BuildOpenRct2ImageTable(file, format, "", {});
  if (table.table.empty()) return 0;
  // An object refused at the index scan has no images counted; the viewer still shows them.
  if (entry.imageCount > 0 && table.count != entry.imageCount)
    std::fprintf(stderr, "table %d, check %d: %s\n", table.count, entry.imageCount, entry.details);
  FuzzCheck(entry.imageCount == 0 || table.count == entry.imageCount, "the table holds the images the check counted");
  const auto& t = table.table;
  FuzzCheck(t.size() >= 8, "the table has its counts");
  const uint32_t count = ReadU32(t, 0), dataSize = ReadU32(t, 4);
  FuzzCheck(count == uint32_t(table.count), "the table's count is the result's");
  FuzzCheck(uint64_t(8) + 16ull * count + dataSize == t.size(), "the table is its entries and data");
  return 0;
}
