#include "openrct2/RenamedIdentifiers.h"

#include <vector>

namespace quarvel {

namespace {

std::vector<std::string_view> Parts(std::string_view id) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = id.find('.', start);
    parts.push_back(id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

bool IsRenamedIdentifier(std::string_view id) {
  const auto parts = Parts(id);
  for (auto part : parts)
    if (part.empty()) return false;
  if (parts.size() == 2) return parts[0] == "rct2" || parts[0] == "official";
  if (parts.size() == 3 && parts[0] == "rct2" && (parts[1] == "ww" || parts[1] == "tt")) return true;
  if (parts.size() >= 3) return parts[1] == "pathsurface" || parts[1] == "railings";
  return false;
}

}  // namespace quarvel
