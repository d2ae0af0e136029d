#pragma once
// An object's version text as OpenRCT2 reads it: up to three whole numbers 0 to 65535
// split by '.'.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarvel {

struct ObjectVersion {
  std::array<uint16_t, 3> parts{};  // what the engine keeps
  bool malformed = false;    // a part that is no whole number: it and those after it are 0
  bool tooHigh = false;      // a part above 65535, kept as 65535
  bool tooManyParts = false; // more than three parts: OpenRCT2 0.5.2 crashes on these

  std::string Text() const;  // "X.Y.Z"
};

// "" (or a missing version) is 0.0.0 without a problem.
ObjectVersion ReadObjectVersion(std::string_view text);

}  // namespace quarvel
