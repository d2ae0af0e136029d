#include "platform/LocaleCompare.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace quarvel {

namespace {

// The text as UTF-16 from the system's ANSI code page: in place for the short texts of
// names and paths, on the heap beyond.
class WideText {
public:
  bool Convert(const char* text, size_t length, uint32_t& error) {
    length_ = 0;
    if (length == 0) return true;
    if (length > size_t(INT_MAX)) {
      error = ERROR_INVALID_PARAMETER;
      return false;
    }
    wchar_t* out = inline_;
    if (length > kInline) {
      heap_.resize(length);
      out = heap_.data();
    }
    // One byte becomes at most one UTF-16 unit, also in the double-byte code pages.
    const int written = MultiByteToWideChar(CP_ACP, 0, text, int(length), out, int(length));
    if (written <= 0) {
      error = GetLastError();
      if (error == 0) error = ERROR_NO_UNICODE_TRANSLATION;
      return false;
    }
    length_ = size_t(written);
    return true;
  }
  const wchar_t* data() const { return length_ > kInline ? heap_.data() : inline_; }
  int length() const { return int(length_); }

private:
  static constexpr size_t kInline = 272;
  size_t length_ = 0;
  wchar_t inline_[kInline] = {};
  std::vector<wchar_t> heap_;
};

}  // namespace

int LocaleCompare(const char* a, size_t aLength, const char* b, size_t bLength,
                  bool caseSensitive, uint32_t& error) {
  WideText left, right;
  if (!left.Convert(a, aLength, error) || !right.Convert(b, bLength, error)) return 0;
  DWORD flags = NORM_IGNORESYMBOLS | NORM_IGNOREWIDTH;
  if (!caseSensitive) flags |= NORM_IGNORECASE;
  const int order = CompareStringEx(LOCALE_NAME_INVARIANT, flags, left.data(), left.length(), right.data(),
                                    right.length(), nullptr, nullptr, 0);
  if (order == 0) {
    error = GetLastError();
    if (error == 0) error = ERROR_INVALID_PARAMETER;
  }
  return order;  // CSTR_LESS_THAN 1, CSTR_EQUAL 2, CSTR_GREATER_THAN 3
}

}  // namespace quarvel
