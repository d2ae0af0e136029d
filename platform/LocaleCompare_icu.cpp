#include "platform/LocaleCompare.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <unicode/ucol.h>

#include "platform/Windows1252.h"

namespace quarvel {

namespace {

// The text as UTF-16: in place for the short texts of names and paths, on the heap beyond.
class Utf16Text {
public:
  Utf16Text(const char* text, size_t length) : length_(length) {
    char16_t* out = inline_;
    if (length > kInline) {
      heap_.resize(length);
      out = heap_.data();
    }
    for (size_t i = 0; i < length; ++i) out[i] = Windows1252CodePoint(static_cast<unsigned char>(text[i]));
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

}  // namespace quarvel
