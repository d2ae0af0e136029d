#include "inspect/Properties.h"

#include <cstdio>
#include <cstring>

#include "text/Utility.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "openrct2/ObjectDescription.h"
#include "platform/Utf8Text.h"

namespace quarvel {

std::optional<int64_t> CompressionPercent(uint32_t fileSize, uint32_t decodedSize) {
  if (decodedSize == 0 || uint64_t(fileSize) >= uint64_t(decodedSize) + kFileHeaderSize) return std::nullopt;
  // 100 x f / d rounded half up, in integers: (200 f + d) / 2 d.
  return (int64_t(200) * fileSize + decodedSize) / (int64_t(2) * decodedSize);
}

std::string PropertiesSizeText(uint32_t fileSize, uint32_t decodedSize) {
  std::string text = FormatFileSize(fileSize);
  const std::optional<int64_t> percent = CompressionPercent(fileSize, decodedSize);
  if (percent && *percent > 0 && *percent < 100) {
    char compressed[128];
    std::snprintf(compressed, sizeof compressed, "%s Compressed: %ld%%", FormatFileSize(fileSize), long(*percent));
    text = compressed;
  }
  return text;
}

namespace {

std::string ChecksumText(uint32_t checksum) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(checksum));
  return text;
}

}  // namespace

PropertiesTexts MakePropertiesTexts(const ObjectEntry& entry, const std::optional<FileTimes>& times) {
  PropertiesTexts t;
  t.path.assign(FieldView(entry.path));
  t.fileSize = PropertiesSizeText(entry.fileSize, entry.decodedSize);
  if (times) {
    t.created = times->created ? FormatFileTime(*times->created) : "n/a";
    t.modified = FormatFileTime(times->lastWrite);
  }
  // An OpenRCT2 object has an RCT2 checksum only with the DAT entry of its originalId.
  const bool openRct2 = entry.format == ParkObjFormat || entry.format == JsonFormat;
  t.checksum = openRct2 && entry.name[0] == '\0' ? "n/a" : ChecksumText(entry.checksum);
  t.imageCount = FormatNumber(entry.imageCount);
  t.stringText.assign(FieldView(entry.stringText));
  if (openRct2) {
    t.stringText = DescribeOpenRct2Object(entry);
    t.stringTextUtf8 = true;
  }
  return t;
}


std::string ShortenPathMiddle(std::string_view path, int maxWidth,
                              const std::function<int(std::string_view)>& measure) {
  if (measure(path) <= maxWidth) return std::string(path);
  const std::string_view kEllipsis = "...";
  const size_t separator = path.find_last_of("\\/");
  const size_t tailStart = separator == std::string_view::npos ? path.size() : separator;
  const std::string_view head = path.substr(0, tailStart);
  const std::string_view tail = path.substr(tailStart);

  std::string candidate;
  if (separator == std::string_view::npos) {
    // A bare name: its beginning and end in equal parts around the ellipsis.
    for (size_t keep = path.size(); keep-- > 0;) {
      const size_t front = (keep + 1) / 2, back = keep / 2;
      if (IsUtf8ContinuationByte(path[front]) || (back > 0 && IsUtf8ContinuationByte(path[path.size() - back]))) continue;
      candidate.assign(path.substr(0, front)).append(kEllipsis).append(path.substr(path.size() - back));
      if (measure(candidate) <= maxWidth) return candidate;
    }
    return std::string(kEllipsis);
  }
  // As much of the beginning as fits in front of the whole last part.
  for (size_t keep = head.size(); keep-- > 0;) {
    if (keep < head.size() && IsUtf8ContinuationByte(head[keep])) continue;
    candidate.assign(head.substr(0, keep)).append(kEllipsis).append(tail);
    if (measure(candidate) <= maxWidth) return candidate;
  }
  // Not even the last part fits: keep as much of its end as fits.
  for (size_t from = 0; from <= tail.size(); ++from) {
    if (from < tail.size() && IsUtf8ContinuationByte(tail[from])) continue;
    candidate.assign(kEllipsis).append(tail.substr(from));
    if (measure(candidate) <= maxWidth) return candidate;
  }
  return std::string(kEllipsis);
}

}  // namespace quarvel
