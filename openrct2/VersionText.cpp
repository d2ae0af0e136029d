#include "openrct2/VersionText.h"

namespace quarvel {

std::string ObjectVersion::Text() const {
  return std::to_string(parts[0]) + '.' + std::to_string(parts[1]) + '.' + std::to_string(parts[2]);
}

ObjectVersion ReadObjectVersion(std::string_view text) {
  ObjectVersion version;
  if (text.empty()) return version;
  size_t partCount = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (partCount < 3 && !version.malformed) {
      bool digits = !part.empty();
      uint64_t value = 0;
      for (char c : part) {
        if (c < '0' || c > '9') { digits = false; break; }
        value = value * 10 + uint64_t(c - '0');
        if (value > 65535) value = 65536;  // stays above the cap however long the part
      }
      if (!digits) {
        version.malformed = true;
      } else if (value > 65535) {
        version.tooHigh = true;
        version.parts[partCount] = 65535;
      } else {
        version.parts[partCount] = uint16_t(value);
      }
    }
    ++partCount;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  version.tooManyParts = partCount > 3;
  return version;
}

}  // namespace quarvel
