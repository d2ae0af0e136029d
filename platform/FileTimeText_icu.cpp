#include "platform/FileTimeText.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "platform/Utf8Text.h"

namespace quarvel {

namespace {

constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;  // 1970-01-01 in file-time units
constexpr size_t kMaxTextBytes = 63;

struct DateFormatCloser {
  void operator()(UDateFormat* format) const { udat_close(format); }
};
using DateFormat = std::unique_ptr<UDateFormat, DateFormatCloser>;

DateFormat OpenFormat(UDateFormatStyle time, UDateFormatStyle date, const char* locale,
                      const std::u16string& zone) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(time, date, locale, zone.empty() ? nullptr : zone.data(),
                                  zone.empty() ? -1 : int32_t(zone.size()), nullptr, 0, &status);
  if (U_FAILURE(status)) {
    if (format) udat_close(format);
    return nullptr;
  }
  return DateFormat(format);
}

// The formatted text as UTF-8, with no-break spaces turned into plain blanks.
bool FormatPart(const DateFormat& format, UDate when, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  UChar text[128];
  const int32_t length = udat_format(format.get(), when, text, 128, nullptr, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0 || length >= 128)
    return false;
  for (int32_t i = 0; i < length; ++i)
    if (text[i] == 0x00A0 || text[i] == 0x202F) text[i] = u' ';
  char utf8[512];
  int32_t utf8Length = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(utf8, int32_t(sizeof utf8), &utf8Length, text, length, &status);
  if (U_FAILURE(status) || utf8Length >= int32_t(sizeof utf8)) return false;
  out.assign(utf8, size_t(utf8Length));
  return true;
}

}  // namespace

std::string FileTimeText(uint64_t fileTime, const char* locale, const char* zone) {
  const std::string kNotAvailable = "n/a";
  if (fileTime >= (uint64_t(1) << 63)) return kNotAvailable;
  const UDate when = double(int64_t(fileTime) - int64_t(kUnixEpochFileTime)) / 10000.0;

  std::u16string zoneId;
  if (zone)
    for (const char* c = zone; *c; ++c) zoneId.push_back(char16_t(static_cast<unsigned char>(*c)));

  const DateFormat time = OpenFormat(UDAT_SHORT, UDAT_NONE, locale, zoneId);
  const DateFormat date = OpenFormat(UDAT_NONE, UDAT_FULL, locale, zoneId);
  if (!time || !date) return kNotAvailable;
  std::string timeText, dateText;
  if (!FormatPart(time, when, timeText) || !FormatPart(date, when, dateText)) return kNotAvailable;
  CutUtf8(timeText, kMaxTextBytes);
  CutUtf8(dateText, kMaxTextBytes);
  std::string text = timeText + " " + dateText;
  CutUtf8(text, kMaxTextBytes);
  return text;
}

}  // namespace quarvel
