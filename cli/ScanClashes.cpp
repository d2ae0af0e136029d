#include "cli/ScanClashes.h"

#include "park/NameClashes.h"

namespace quarvel {

void WarnOfNameClashes(std::vector<CheckedFile>& files, const std::vector<std::string>& trees) {
  std::vector<ObjectEntry*> listed;
  for (CheckedFile& file : files)
    if (file.Listed()) listed.push_back(&file.entry);
  const std::vector<const ObjectEntry*> rows(listed.begin(), listed.end());
  for (const RowClashWarning& warning : FindRowNameClashes(rows, ReadStoredHeader, trees))
    AddProblem(*listed[warning.row], warning.text.c_str(), Warning);
}

}  // namespace quarvel
