#include "kit/SmallObjects.h"

#include <cstdio>

#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "platform/FolderSearch.h"

namespace quarvel {

std::vector<uint8_t> SmallObjectFile(const std::string& name, int variant) {
  ObjectFileSpec fileSpec;
  fileSpec.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
  fileSpec.name = PadName(name);
  fileSpec.decoded = BuildObjectData(SampleObject(1, "Object " + name, 1 + variant % 3));
  fileSpec.encoding = uint8_t(variant % 4);
  return BuildObjectFile(fileSpec);
}

void WriteObjectFiles(const std::filesystem::path& folder, int count) {
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "OBJ%05d", i);
    WriteFileBytes(folder / (std::string(name) + ".DAT"), SmallObjectFile(name, i));
  }
}

std::vector<ObjectEntry> CoreRows(const std::filesystem::path& folder) {
  std::vector<ObjectEntry> rows;
  FolderSearch search;
  const std::string pattern = folder.string() + kPathSeparator + "*.DAT";
  if (!search.First(pattern.c_str())) return rows;
  do {
    ObjectEntry entry;
    if (VerifyObjectPath(search.Path(), entry, VerifyOptions{}) == VerifyOutcome::Listed) rows.push_back(entry);
  } while (search.Next());
  return rows;
}

}  // namespace quarvel
