#pragma once
// The files beside a loose JSON object: names relative to its folder, or absolute.
#include <string>

#include "openrct2/ObjectMembers.h"

namespace quarvel {

class FolderMembers final : public ObjectMembers {
public:
  // `folder` is the JSON file's folder, without a final separator ("" for none: then
  // only absolute names are found).
  explicit FolderMembers(std::string folder) : folder_(std::move(folder)) {}

  MemberRead Read(std::string_view name, uint64_t limit, std::vector<uint8_t>& out) const override;

  // The path a name stands for.
  std::string PathOf(std::string_view name) const;

private:
  std::string folder_;
};

// A folder that holds no files at all, for an object checked from bytes alone.
class NoMembers final : public ObjectMembers {
public:
  MemberRead Read(std::string_view, uint64_t, std::vector<uint8_t>&) const override { return MemberRead::NoData; }
};

}  // namespace quarvel
