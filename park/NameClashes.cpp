#include "park/NameClashes.h"

#include <algorithm>

namespace quarvel {

std::vector<NameClash> FindNameClashes(FolderObjects& folder) {
  std::vector<NameClash> clashes;
  for (const std::span<const size_t> group : folder.SharedNames()) {
    std::vector<ObjectIdentity> identities;
    for (size_t row : group) identities.push_back(folder.Identity(row));
    for (size_t i = 0; i < group.size(); ++i) {
      NameClash clash{group[i], ClashKind::SameName, group[i == 0 ? 1 : 0]};
      for (size_t j = 0; j < group.size(); ++j)
        if (j != i && SameIdentity(identities[i], identities[j])) {
          clash.kind = ClashKind::Duplicate;
          clash.other = group[j];
          break;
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

}  // namespace quarvel
