#include "platform/FileTimeText.h"

#include <windows.h>

#include <string_view>

#include "platform/Utf8Text.h"

namespace quarvel {

namespace {

constexpr size_t kMaxTextBytes = 63;

std::wstring Widened(const char* text) {
  std::wstring out;
  for (const char* c = text; *c; ++c) out.push_back(wchar_t(static_cast<unsigned char>(*c)));
  return out;
}

// The UTC time as local time in `zone` (null: the system's zone).
bool ToZone(const SYSTEMTIME& utc, const char* zone, SYSTEMTIME& local) {
  if (zone == nullptr) return SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) != FALSE;
  if (std::string_view(zone) == "UTC") {
    local = utc;
    return true;
  }
  const std::wstring wanted = Widened(zone);
  DYNAMIC_TIME_ZONE_INFORMATION info;
  for (DWORD i = 0; EnumDynamicTimeZoneInformation(i, &info) == ERROR_SUCCESS; ++i) {
    if (wanted != info.TimeZoneKeyName) continue;
    // The zone's rules of that year (SystemTimeToTzSpecificLocalTimeEx would do the
    // same, but not every Windows-compatible system has it).
    TIME_ZONE_INFORMATION rules;
    return GetTimeZoneInformationForYear(utc.wYear, &info, &rules) &&
           SystemTimeToTzSpecificLocalTime(&rules, &utc, &local);
  }
  return false;
}

// The formatted text as UTF-8, with no-break spaces turned into plain blanks.
bool Utf8Of(wchar_t* text, int length, std::string& out) {
  for (int i = 0; i < length; ++i)
    if (text[i] == 0x00A0 || text[i] == 0x202F) text[i] = L' ';
  char utf8[512];
  const int written = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, int(sizeof utf8), nullptr, nullptr);
  if (written <= 0) return false;
  out.assign(utf8, size_t(written));
  return true;
}

}  // namespace

std::string FileTimeText(uint64_t fileTime, const char* locale, const char* zone) {
  const std::string kNotAvailable = "n/a";
  if (fileTime >= (uint64_t(1) << 63)) return kNotAvailable;
  FILETIME when;
  when.dwLowDateTime = DWORD(fileTime & 0xFFFFFFFFu);
  when.dwHighDateTime = DWORD(fileTime >> 32);
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&when, &utc) || !ToZone(utc, zone, local)) return kNotAvailable;

  std::wstring localeName;
  if (locale) {
    localeName = Widened(locale);
    for (wchar_t& c : localeName)
      if (c == L'_') c = L'-';
  }
  const wchar_t* name = locale ? localeName.c_str() : LOCALE_NAME_USER_DEFAULT;
  wchar_t timeText[128], dateText[128];
  const int timeLength = GetTimeFormatEx(name, TIME_NOSECONDS, &local, nullptr, timeText, 128);
  const int dateLength = GetDateFormatEx(name, DATE_LONGDATE, &local, nullptr, dateText, 128, nullptr);
  std::string timePart, datePart;
  // The lengths count the terminating zero.
  if (timeLength <= 1 || dateLength <= 1 || !Utf8Of(timeText, timeLength - 1, timePart) ||
      !Utf8Of(dateText, dateLength - 1, datePart))
    return kNotAvailable;
  CutUtf8(timePart, kMaxTextBytes);
  CutUtf8(datePart, kMaxTextBytes);
  std::string text = timePart + " " + datePart;
  CutUtf8(text, kMaxTextBytes);
  return text;
}

}  // namespace quarvel
