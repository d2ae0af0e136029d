#pragma once
// The text of a file time: the local time without seconds in the user's time format, a
// blank, then the date in the user's long date format ("3:45 PM Monday, March 4, 2024").
// FormatFileTime (app/Utility.h) returns this text through the result ring.
#include <cstdint>
#include <string>

// `fileTime` in 100-nanosecond units since 1601-01-01 UTC. `locale` is an ICU locale id
// and `zone` an IANA time-zone id; null means the user's own. "n/a" when the time cannot
// be converted (2^63 and above) or formatting fails. At most 63 bytes, never ending in
// part of a character.
std::string FileTimeText(uint64_t fileTime, const char* locale = nullptr, const char* zone = nullptr);
