#pragma once
// The members of a .parkobj: a zip archive held in memory, read through minizip.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "openrct2/ObjectMembers.h"

namespace quarvel {

class ZipMembers final : public ObjectMembers {
public:
  ZipMembers();
  // Opens the archive over `bytes`, which must outlive this object. False when it is not
  // a readable zip (no end of central directory, a damaged directory).
  bool Open(std::span<const uint8_t> bytes);
  ~ZipMembers() override;

  MemberRead Read(std::string_view name, uint64_t limit, std::vector<uint8_t>& out) const override;

  // The members' names ('\' taken as '/'), in the archive's order of first appearance.
  size_t MemberCount() const { return members_.size(); }

private:
  struct Member {
    uint64_t position = 0;  // minizip's position of the member in the directory
    uint64_t number = 0;
  };
  struct Stream;
  std::unique_ptr<Stream> stream_;
  void* unz_ = nullptr;
  std::map<std::string, Member, std::less<>> members_;
};

}  // namespace quarvel
