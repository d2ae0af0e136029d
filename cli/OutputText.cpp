#include "cli/OutputText.h"

#include <algorithm>
#include <cstdio>

#include "platform/Utf8Text.h"

namespace quarvel {

namespace {

// The length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when the byte there does
// not begin one (a stray continuation byte, an overlong form, a surrogate, a cut-off
// sequence).
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return at + i < text.size() ? uint8_t(text[at + i]) : uint8_t(0); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!IsUtf8ContinuationByte(char(byte(i)))) return 0;
  return length;
}

void AppendHexEscape(std::string& out, uint8_t byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", unsigned(byte));
  out += text;
}

// Both escaping forms: `tsv` adds the short forms of backslash, tab, LF and CR.
std::string Escaped(std::string_view text, bool tsv) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const uint8_t byte = uint8_t(text[at]);
    if (tsv && (byte == '\\' || byte == '\t' || byte == '\n' || byte == '\r')) {
      out += byte == '\\' ? "\\\\" : byte == '\t' ? "\\t" : byte == '\n' ? "\\n" : "\\r";
      ++at;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, at);
    // C0 and DEL; C1 is U+0080 to U+009F, written C2 80 to C2 9F.
    const bool control = byte < 0x20 || byte == 0x7F || (length == 2 && byte == 0xC2 && uint8_t(text[at + 1]) < 0xA0);
    if (length == 0 || control) {
      for (size_t i = 0; i < std::max<size_t>(length, 1); ++i) AppendHexEscape(out, uint8_t(text[at + i]));
      at += std::max<size_t>(length, 1);
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace

std::string VisibleText(std::string_view text) { return Escaped(text, false); }

std::string EscapeTsv(std::string_view text) { return Escaped(text, true); }

size_t DisplayWidth(std::string_view text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return !IsUtf8ContinuationByte(c); }));
}

}  // namespace quarvel
