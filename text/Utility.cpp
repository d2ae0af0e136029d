#include "text/Utility.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ErrorText.h"
#include "platform/LocaleCompare.h"
#include "platform/ProcessExit.h"

namespace quarvel {

// ---------------------------------------------------------------------------------------
// Text comparison

int ComparePrefix(const char* text, const char* name, bool caseSensitive) {
  if (!text) return name ? 1 : 2;
  if (!name) return 3;
  // One byte is one character in the system's 8-bit code page.
  const size_t n = std::min(std::strlen(text), std::strlen(name));
  uint32_t error = 0;
  const int order = LocaleCompare(text, n, name, n, caseSensitive, error);
  if (order == 0) ReportPanic(error ? error : 1, __FILE__, __LINE__);
  return order;
}

// ---------------------------------------------------------------------------------------
// Last-resort report

namespace {

constexpr size_t kPanicBufferSize = 520;

void WritePanicToStderr(const char* caption, const char* text) {
  std::fprintf(stderr, "%s\n%s\n", caption, text);
  std::fflush(stderr);
}

std::atomic<PanicReporter> panicReporter{&WritePanicToStderr};

// The part of `file` after its last directory separator.
const char* BareFileName(const char* file) {
  if (!file) return "";
  const char* name = file;
  // Both separators on every system: compilers write either into __FILE__.
  for (const char* p = file; *p; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  return name;
}

}  // namespace

std::string PanicText(uint32_t code, const char* file, unsigned line) {
  char message[kPanicBufferSize];
  if (SystemErrorText(code, message, sizeof message)) {
    size_t length = std::strlen(message);
    while (length > 0 && static_cast<unsigned char>(message[length - 1]) < 32) --length;
    message[length] = '\0';
  } else {
    std::snprintf(message, sizeof message, "Error 0x%08lX", static_cast<unsigned long>(code & 0xFFFF));
  }
  char report[kPanicBufferSize];
  std::snprintf(report, sizeof report, "%s\nat line %u of %s", message, line, BareFileName(file));
  return report;
}

void SetPanicReporter(PanicReporter reporter) {
  panicReporter.store(reporter ? reporter : &WritePanicToStderr);
}

void ReportPanic(uint32_t code, const char* file, unsigned line) {
  if (code == 0) return;
  const std::string text = PanicText(code, file, line);
  panicReporter.load()("PANIC!", text.c_str());
  EndProcessNow(code);
}

// ---------------------------------------------------------------------------------------
// Display formatting

namespace {

constexpr size_t kRingSize = 8;
char resultRing[kRingSize][kFormatBufferSize];
std::atomic<unsigned> nextResult{0};

// `value` in base 10 with "," between groups of three digits.
void WriteGrouped(char* out, bool negative, uint64_t magnitude) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  char* p = out;
  if (negative) *p++ = '-';
  for (int i = count - 1; i >= 0; --i) {
    *p++ = digits[i];
    if (i > 0 && i % 3 == 0) *p++ = ',';
  }
  *p = '\0';
}

}  // namespace

const char* FormatUnsigned(uint64_t value) {
  char* out = TakeFormatBuffer();
  WriteGrouped(out, false, value);
  return out;
}

char* TakeFormatBuffer() {
  return resultRing[nextResult.fetch_add(1, std::memory_order_relaxed) % kRingSize];
}

const char* FormatNumber(int32_t value) {
  char* out = TakeFormatBuffer();
  const int64_t wide = value;
  WriteGrouped(out, wide < 0, static_cast<uint64_t>(wide < 0 ? -wide : wide));
  return out;
}

const char* FormatFileSize(uint32_t size) {
  char* out = TakeFormatBuffer();
  struct Unit { uint64_t bytes; const char* name; };
  static constexpr Unit kUnits[] = {{1ull << 30, "GB"}, {1ull << 20, "MB"}, {1ull << 10, "KB"}};
  const Unit* unit = nullptr;
  for (const Unit& u : kUnits) {
    if (size > u.bytes) {
      unit = &u;
      break;
    }
  }
  const char* count = FormatUnsigned(size);
  char text[kFormatBufferSize];
  if (!unit) {
    std::snprintf(text, sizeof text, "%s bytes", count);
  } else {
    // Tenths of the unit, halves rounded up, in exact integer arithmetic.
    const uint64_t tenths = (uint64_t(size) * 20 + unit->bytes) / (unit->bytes * 2);
    std::snprintf(text, sizeof text, "%llu.%llu%s (%s bytes)",
                  static_cast<unsigned long long>(tenths / 10),
                  static_cast<unsigned long long>(tenths % 10), unit->name, count);
  }
  std::memcpy(out, text, sizeof text);
  return out;
}

}  // namespace quarvel
