#include "park/NameClashes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/FolderSearch.h"
#include "platform/PathCompare.h"

namespace quarvel {

std::vector<NameClash> FindNameClashes(FolderObjects& folder) {
  const auto PathBefore = [&](size_t a, size_t b) {
    return FieldView(folder.Rows()[a].path) < FieldView(folder.Rows()[b].path);
  };
  std::vector<NameClash> clashes;
  for (const std::span<const size_t> group : folder.SharedNames()) {
    std::vector<ObjectIdentity> identities;
    for (size_t row : group) identities.push_back(folder.Identity(row));
    for (size_t i = 0; i < group.size(); ++i) {
      // The file named is the first by path among the duplicates, else among all the
      // others: the same text whatever order the rows came in.
      NameClash clash{group[i], ClashKind::SameName, kNoRow};
      for (size_t j = 0; j < group.size(); ++j) {
        if (j == i) continue;
        const ClashKind kind = SameIdentity(identities[i], identities[j]) ? ClashKind::Duplicate : ClashKind::SameName;
        if (clash.other == kNoRow || (kind == ClashKind::Duplicate && clash.kind == ClashKind::SameName) ||
            (kind == clash.kind && PathBefore(group[j], clash.other))) {
          clash.kind = kind;
          clash.other = group[j];
        }
      }
      clashes.push_back(clash);
    }
  }
  std::sort(clashes.begin(), clashes.end(), [](const NameClash& a, const NameClash& b) { return a.row < b.row; });
  return clashes;
}

std::string NameClashText(const NameClash& clash, const FolderObjects& folder) {
  return (clash.kind == ClashKind::Duplicate ? "Duplicate of " : "Same object name as ") + folder.FileName(clash.other);
}

void AddNameClashWarnings(std::span<ObjectEntry> rows, const std::vector<NameClash>& clashes,
                          const FolderObjects& folder) {
  for (const NameClash& clash : clashes)
    if (clash.row < rows.size()) AddProblem(rows[clash.row], NameClashText(clash, folder).c_str(), Warning);
}

namespace {

// The rows' folders, each told once: a path's folder is its text up to the file name.
class FolderIndex {
public:
  size_t Of(const ObjectEntry& row) {
    const std::string_view path = FieldView(row.path);
    const std::string folder(path.substr(0, path.size() - FileNamePart(path).size()));
    // Rows of one folder mostly come one after another.
    if (last_ < folders_.size() && folders_[last_] == folder) return last_;
    for (size_t i = 0; i < folders_.size(); ++i)
      if (SameFilePath(folders_[i].c_str(), folder.c_str())) return last_ = i;
    folders_.push_back(folder);
    return last_ = folders_.size() - 1;
  }
  size_t Count() const { return folders_.size(); }

private:
  std::vector<std::string> folders_;
  size_t last_ = SIZE_MAX;
};

}  // namespace

std::vector<RowClashWarning> FindRowNameClashes(std::span<const ObjectEntry* const> rows,
                                                const StoredHeaderReader& reader) {
  // The rows of each folder and name.
  FolderIndex folders;
  std::unordered_map<std::string, std::vector<size_t>> byKey;
  std::vector<std::string> keyOrder;
  for (size_t row = 0; row < rows.size(); ++row) {
    std::string key(rows[row]->name, kObjectNameLength);
    const size_t folder = folders.Of(*rows[row]);
    key.append(reinterpret_cast<const char*>(&folder), sizeof folder);
    std::vector<size_t>& named = byKey[key];
    if (named.empty()) keyOrder.push_back(key);
    named.push_back(row);
  }

  // Each folder's rows that share a name, copied so that FolderObjects can look at them.
  std::vector<std::vector<size_t>> shared(folders.Count());
  for (const std::string& key : keyOrder) {
    const std::vector<size_t>& named = byKey[key];
    if (named.size() < 2) continue;
    size_t folder;
    std::memcpy(&folder, key.data() + kObjectNameLength, sizeof folder);
    shared[folder].insert(shared[folder].end(), named.begin(), named.end());
  }

  std::vector<RowClashWarning> warnings;
  for (std::vector<size_t>& group : shared) {
    if (group.empty()) continue;
    std::sort(group.begin(), group.end());
    std::vector<ObjectEntry> copies;
    copies.reserve(group.size());
    for (size_t row : group) copies.push_back(*rows[row]);
    FolderObjects folder(copies, reader);
    for (const NameClash& clash : FindNameClashes(folder))
      warnings.push_back({group[clash.row], NameClashText(clash, folder)});
  }
  std::sort(warnings.begin(), warnings.end(),
            [](const RowClashWarning& a, const RowClashWarning& b) { return a.row < b.row; });
  return warnings;
}

}  // namespace quarvel
