#pragma once
// The texts of an object's properties, shared by the Properties dialog and the
// command-line "info".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileTimes.h"

namespace quarvel {

struct ObjectEntry;

// The file's size as a whole-number percentage of its decoded data: 100 x fileSize /
// decodedSize, halves rounded away from zero. nullopt unless the file is smaller than
// decodedSize + 21 (its data stored plainly) and decodedSize is above 0.
std::optional<int64_t> CompressionPercent(uint32_t fileSize, uint32_t decodedSize);

// FormatFileSize(fileSize), followed by " Compressed: P%" when P is above 0 and below 100.
std::string PropertiesSizeText(uint32_t fileSize, uint32_t decodedSize);

struct PropertiesTexts {
  std::string path;        // the entry's full path, unshortened
  std::string fileSize;
  std::string created;     // FormatFileTime of the times, or empty without them
  std::string modified;
  std::string checksum;    // "0x%08lX"; "n/a" for an OpenRCT2 object without a DAT entry
  std::string imageCount;  // FormatNumber
  std::string stringText;  // Windows-1252, lines joined by CR LF; UTF-8 when stringTextUtf8
  // An OpenRCT2 object: stringText holds its fields and every string, in UTF-8 lines
  // joined by LF (openrct2/ObjectDescription.h).
  bool stringTextUtf8 = false;
};

// Everything but the path from the entry; the times from `times` (ReadFileTimes of the
// entry's path when the dialog opens). A file system without creation times gives "n/a"
// for Created.
PropertiesTexts MakePropertiesTexts(const ObjectEntry& entry, const std::optional<FileTimes>& times);

// The path as it fits into `maxWidth` (measured by `measure`): unchanged when it fits;
// otherwise its beginning, "..." and its end, keeping as much of the part after the last
// '\' or '/' as fits, then as much of the beginning as still fits.
std::string ShortenPathMiddle(std::string_view path, int maxWidth,
                              const std::function<int(std::string_view)>& measure);

}  // namespace quarvel
