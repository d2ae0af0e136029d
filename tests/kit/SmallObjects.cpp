#include "kit/SmallObjects.h"

#include <cstdio>
#include <stdexcept>

#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "platform/FolderSearch.h"

namespace quarvel {

std::vector<uint8_t> SmallObjectFile(const std::string& name, int variant) {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
  fileParts.name = PadName(name);
  fileParts.decoded = BuildObjectData(SampleObject(1, "Object " + name, 1 + variant % 3));
  fileParts.encoding = uint8_t(variant % 4);
  return BuildObjectFile(fileParts);
}

std::vector<uint8_t> ImageObjectFile(const std::string& name, const std::vector<KitImage>& images,
                                     const std::string& text) {
  KitObject object = SampleObject(1, text, 0);
  object.images = images;
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
  fileParts.name = name;
  fileParts.decoded = BuildObjectData(object);
  return BuildObjectFile(fileParts);
}

void WriteObjectFiles(const std::filesystem::path& folder, int count) {
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "OBJ%05d", i);
    WriteFileBytes(folder / (std::string(name) + ".DAT"), SmallObjectFile(name, i));
  }
}

std::vector<ClashExpectation> WriteClashFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto object = [](uint8_t type, const std::string& name, int images, uint8_t encoding) {
    ObjectFileParts recipe;
    recipe.flagsByte0 = FlagsByte(type, kSourceCodeCustom);
    recipe.name = PadName(name);
    recipe.decoded = BuildObjectData(SampleObject(type, "Object " + name, images));
    recipe.encoding = encoding;
    return BuildObjectFile(recipe);
  };
  WriteFileBytes(folder / "ALONE.DAT", object(1, "ALONE", 1, 1));
  WriteFileBytes(folder / "BANNER.DAT", object(4, "CROSS", 1, 1));
  WriteFileBytes(folder / "COPY_A.DAT", object(1, "TWIN", 1, 1));
  WriteFileBytes(folder / "COPY_B.DAT", object(1, "TWIN", 1, 3));
  WriteFileBytes(folder / "COPY_C.DAT", object(1, "TWIN", 2, 1));
  WriteFileBytes(folder / "LOWER.DAT", object(3, "cross", 1, 1));
  WriteFileBytes(folder / "WALL.DAT", object(3, "CROSS", 1, 1));
  return {
      {"ALONE.DAT", ""},
      {"BANNER.DAT", "Same object name as WALL.DAT"},
      {"COPY_A.DAT", "Duplicate of COPY_B.DAT"},
      {"COPY_B.DAT", "Duplicate of COPY_A.DAT"},
      {"COPY_C.DAT", "Same object name as COPY_A.DAT"},
      {"LOWER.DAT", ""},
      {"WALL.DAT", "Same object name as BANNER.DAT"},
  };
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
