#include "platform/LocaleCompare.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <unicode/ucol.h>

namespace {

// Windows-1252, the code page the game's texts use, for 0x80-0x9F; the five unassigned
// bytes keep their C1 control code, as the system's own conversion does. Every other byte
// is the code point of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t FromCp1252(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// The text as UTF-16: in place for the short texts of names and paths, on the heap beyond.
class Utf16Text {
public:
  Utf16Text(const char* text, size_t length) : length_(length) {
    char16_t* out = inline_;
    if (length > kInline) {
      heap_.resize(length);
      out = heap_.data();
    }
    for (size_t i = 0; i < length; ++i) out[i] = FromCp1252(text[i]);
  }
  const UChar* data() const {
    return reinterpret_cast<const UChar*>(length_ > kInline ? heap_.data() : inline_);
  }
  int32_t length() const { return int32_t(length_); }

private:
  static constexpr size_t kInline = 272;
  size_t length_;
  char16_t inline_[kInline];
  std::vector<char16_t> heap_;
};

uint32_t ErrnoOf(UErrorCode status) {
  switch (status) {
    case U_MEMORY_ALLOCATION_ERROR: return ENOMEM;
    case U_MISSING_RESOURCE_ERROR:
    case U_FILE_ACCESS_ERROR: return ENOENT;
    default: return EINVAL;
  }
}

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// The root collation with symbols ignored (blanks, punctuation, symbols and currency signs
// shifted, as the system comparison elsewhere ignores them, and a strength
// below the quaternary level that would look at them again).
CollatorPtr OpenCollator(bool caseSensitive, UErrorCode& status) {
  CollatorPtr collator(ucol_open("", &status));
  if (U_FAILURE(status)) return nullptr;
  ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  ucol_setMaxVariable(collator.get(), UCOL_REORDER_CODE_CURRENCY, &status);
  ucol_setAttribute(collator.get(), UCOL_STRENGTH, caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY,
                    &status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

// One pair of collators per thread: a collator is not to be used by two threads at once.
struct ThreadCollators {
  CollatorPtr collator[2];
  UErrorCode failure[2] = {U_ZERO_ERROR, U_ZERO_ERROR};

  UCollator* Get(bool caseSensitive, UErrorCode& status) {
    const int i = caseSensitive ? 1 : 0;
    if (!collator[i] && U_SUCCESS(failure[i])) collator[i] = OpenCollator(caseSensitive, failure[i]);
    status = failure[i];
    return collator[i].get();
  }
};

}  // namespace

int LocaleCompare(const char* a, size_t aLength, const char* b, size_t bLength,
                  bool caseSensitive, uint32_t& error) {
  thread_local ThreadCollators collators;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = collators.Get(caseSensitive, status);
  if (!collator || U_FAILURE(status)) {
    error = ErrnoOf(U_FAILURE(status) ? status : U_INTERNAL_PROGRAM_ERROR);
    return 0;
  }
  if (aLength > size_t(INT32_MAX) || bLength > size_t(INT32_MAX)) {
    error = EINVAL;
    return 0;
  }
  const Utf16Text left(a, aLength), right(b, bLength);
  switch (ucol_strcoll(collator, left.data(), left.length(), right.data(), right.length())) {
    case UCOL_LESS: return 1;
    case UCOL_EQUAL: return 2;
    default: return 3;
  }
}
