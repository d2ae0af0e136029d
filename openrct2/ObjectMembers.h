#pragma once
// The files an OpenRCT2 object names besides its definition (PNG images, LGX image
// tables): the members of its .parkobj zip, or the files beside its loose JSON file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// How reading one named file ended. OpenRCT2 treats a missing file, an empty one and one
// it cannot read alike: it has no data.
enum class MemberRead {
  Data,      // `out` holds the file's bytes
  NoData,    // missing, empty, or unreadable (unknown compression, encrypted, damaged)
  TooLarge,  // larger than the limit asked for: not read
};

// The largest file of an object that is read whole: any image file or LGX table, and the
// definition itself.
constexpr uint64_t kMaxMemberBytes = 64ull << 20;

class ObjectMembers {
public:
  virtual ~ObjectMembers() = default;
  // Reads the file `name` (relative to the object's root, '\' taken as '/', compared
  // exactly) into `out`, at most `limit` bytes of it.
  virtual MemberRead Read(std::string_view name, uint64_t limit, std::vector<uint8_t>& out) const = 0;
};

// A name as OpenRCT2 compares it: every '\' turned into '/'.
std::string MemberName(std::string_view name);

}  // namespace quarvel
