#pragma once
// The program's text comparison, its last-resort error report and the display formatting.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarvel {

// Compares the first n characters of both texts, n the length of the shorter, ignoring
// symbols (punctuation and blanks), character width and, unless caseSensitive, case.
// Either text may be null. Returns 1 (text sorts before name), 2 (equal), 3 (after).
// Compares under the locale-independent root collation, so the answers are the same
// whatever the user's locale. A failure of the collator ends the process (ReportPanic).
int ComparePrefix(const char* text, const char* name, bool caseSensitive = false);

// The last-resort report: does nothing when code is 0; otherwise reports
// "<system text of code>\nat line <line> of <file name>" under the caption "PANIC!" and
// ends the process at once with `code` as its exit status. Where an exit status keeps
// only eight bits (POSIX) those are used, and 255 when they are all zero, so that a
// panic never reads as success.
void ReportPanic(uint32_t code, const char* file, unsigned line);
#define REPORT_PANIC(code) ReportPanic((code), __FILE__, __LINE__)

// The text ReportPanic shows: the system's text for `code` without trailing control
// characters, or "Error 0x%08lX" of its low 16 bits where the system has none; the file
// name after its last backslash or slash. At most 519 bytes.
std::string PanicText(uint32_t code, const char* file, unsigned line);

// Who shows the report. The default writes it to stderr; the window program shows the
// "PANIC!" message box. The reporter returns when the user has seen it.
using PanicReporter = void (*)(const char* caption, const char* text);
void SetPanicReporter(PanicReporter reporter);

// Display formatting. Results live in a ring of eight 64-byte buffers shared by all
// formatters: valid until eight further buffers are taken. Window thread only.
const char* FormatNumber(int32_t value);      // 1234567 -> "1,234,567"
const char* FormatUnsigned(uint64_t value);   // 4294967295 -> "4,294,967,295"
const char* FormatFileSize(uint32_t size);    // "1.3KB (1,280 bytes)"; takes two buffers

// Takes the next buffer of the ring (kFormatBufferSize bytes) for a formatter's result.
constexpr size_t kFormatBufferSize = 64;
char* TakeFormatBuffer();

// The local time without seconds and the long date of a file time (100-nanosecond units
// since 1601 UTC), time first, in the user's formats; "n/a" when it cannot be converted.
// Takes one buffer. Defined in FileTimeFormat.cpp.
const char* FormatFileTime(uint64_t fileTime);

}  // namespace quarvel
