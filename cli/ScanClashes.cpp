#include "cli/ScanClashes.h"

#include <string_view>
#include <unordered_map>

#include "park/NameClashes.h"

namespace quarvel {

void WarnOfNameClashes(std::vector<CheckedFile>& files, const std::vector<std::string>& trees) {
  std::vector<ObjectEntry*> listed;
  // The stored headers the check read: the files need not be opened again.
  std::unordered_map<std::string_view, const ObjectHeader*> stored;
  for (CheckedFile& file : files) {
    if (!file.Listed()) continue;
    listed.push_back(&file.entry);
    if (file.storedHeader) stored.emplace(std::string_view(file.entry.path), &*file.storedHeader);
  }
  const std::vector<const ObjectEntry*> rows(listed.begin(), listed.end());
  const auto reader = [&](const ObjectEntry& row) -> std::optional<ObjectHeader> {
    const auto found = stored.find(std::string_view(row.path));
    if (found != stored.end()) return *found->second;
    return ReadStoredHeader(row);
  };
  for (const RowClashWarning& warning : FindRowNameClashes(rows, reader, trees))
    AddProblem(*listed[warning.row], warning.text.c_str(), Warning);
}

}  // namespace quarvel
