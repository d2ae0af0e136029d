/*
 * Turns a member name into a path and reads that file whole, within the caller's limit. Absolute
 * names bypass the folder.
 */
#include "openrct2/FolderMembers.h"

#include "platform/InputFile.h"

namespace quarvel {

namespace {

bool IsAbsolute(std::string_view name) {
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
  // A drive letter alone is not enough: "C:/a.png" is absolute, "C:a.png" is not.
  return name.size() > 2 && name[1] == ':' && (name[2] == '/' || name[2] == '\\');
}

}  // namespace

std::string FolderMembers::PathOf(std::string_view name) const {
  if (IsAbsolute(name) || folder_.empty()) return std::string(name);
#ifdef _WIN32
  return folder_ + '\\' + std::string(name);
#else
  return folder_ + '/' + MemberName(name);
#endif
}

MemberRead FolderMembers::Read(std::string_view name, uint64_t limit, std::vector<uint8_t>& out) const {
  out.clear();
  if (name.empty() || (folder_.empty() && !IsAbsolute(name))) return MemberRead::NoData;
  InputFile file;
  if (!file.Open(PathOf(name).c_str())) return MemberRead::NoData;
  // Tested before the read, so an oversized file is told apart from one that fails to read, which
  // gives NoData.
  if (file.Size() > limit) return MemberRead::TooLarge;
  FileBuffer buffer;
  if (!buffer.Read(file, limit)) return MemberRead::NoData;
  out.assign(buffer.Bytes().begin(), buffer.Bytes().end());
  return out.empty() ? MemberRead::NoData : MemberRead::Data;
}

}  // namespace quarvel
