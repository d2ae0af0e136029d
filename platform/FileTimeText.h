#pragma once
// The text of a file time: the local time without seconds in the user's time format, a
// blank, then the date in the user's long date format ("3:45 PM Monday, March 4, 2024").
#include <cstdint>
#include <string>

namespace quarvel {

// `fileTime` in 100-nanosecond units since 1601-01-01 UTC. `locale` names a locale: an
// ICU locale id ("de_DE"), on Windows a locale name ("de-DE"; "de_DE" is taken too).
// `zone` names a time zone: an IANA id ("Europe/Berlin"), on Windows a time-zone key
// name ("W. Europe Standard Time"); "UTC" on every system. Null means the user's own.
// "n/a" when the time cannot be converted (2^63 and above), the zone is unknown or
// formatting fails. UTF-8, at most 63 bytes, never ending in part of a character.
std::string FileTimeText(uint64_t fileTime, const char* locale = nullptr, const char* zone = nullptr);

}  // namespace quarvel
