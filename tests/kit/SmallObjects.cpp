#include "kit/SmallObjects.h"

#include <cstdio>
#include <stdexcept>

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

std::vector<uint8_t> ImageObjectFile(const std::string& name, const std::vector<KitImage>& images,
                                     const std::string& text) {
  KitObject object = SampleObject(1, text, 0);
  object.images = images;
  ObjectFileSpec fileSpec;
  fileSpec.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
  fileSpec.name = name;
  fileSpec.decoded = BuildObjectData(object);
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

std::vector<ObjectEntry> ListedEntries(const std::filesystem::path& folder) {
  std::vector<ObjectEntry> entries;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    ObjectEntry entry{};
    if (VerifyObjectPath(item.path().string().c_str(), entry, VerifyOptions{}) == VerifyOutcome::Listed)
      entries.push_back(entry);
  }
  return entries;
}

ObjectEntry ImageObjectFolder::Write(const std::string& name, const std::vector<KitImage>& images,
                                     const std::string& text) {
  const std::filesystem::path file = path() / (name + ".DAT");
  WriteFileBytes(file, ImageObjectFile(name, images, text));
  ObjectEntry entry{};
  if (VerifyObjectPath(file.string().c_str(), entry, VerifyOptions{}) != VerifyOutcome::Listed)
    throw std::runtime_error("the check does not list " + file.string());
  return entry;
}

}  // namespace quarvel
