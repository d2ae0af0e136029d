#include "ParkTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kit/Corpus.h"
#include "objfile/ObjectFile.h"

using namespace quarvel;

namespace fs = std::filesystem;

const fs::path& RealParks() { return SharedFolderCopy(QUARVEL_SHARED_DIR, "parks"); }
const fs::path& RealCorpus() { return CorpusCopy(QUARVEL_SHARED_DIR); }

EntryCounts CountEntries(const ParkFile& park) {
  EntryCounts counts;
  for (const NeededObject& need : park.needs) {
    if (need.kind == NeedKind::Json) {
      counts.json += need.uses;
      continue;
    }
    counts.dat += need.uses;
    if (need.entry.SourceCode() == 0) counts.custom += need.uses;
    if (need.uses > 0) counts.bySource[need.entry.SourceCode()] += need.uses;
  }
  return counts;
}

std::string TrimmedName(const ObjectHeader& entry) {
  return std::string(TrimTrailingSpace(std::string_view(entry.name, kObjectNameLength)));
}

std::vector<ObjectEntry> ScanFolder(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
    std::string extension = item.path().extension().string();
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (item.is_regular_file() && extension == ".DAT") paths.push_back(item.path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<ObjectEntry> rows;
  for (const std::string& path : paths) {
    ObjectEntry entry;
    if (VerifyObjectPath(path.c_str(), entry, VerifyOptions{}) == VerifyOutcome::Listed) rows.push_back(entry);
  }
  return rows;
}

ParkRead ReadKit(std::span<const uint8_t> bytes, const std::string& fileName) {
  return ReadParkBytes(bytes, fileName);
}
