#include "InspectTestSupport.h"

#include <gtest/gtest.h>

#include "kit/ObjectFileBuilder.h"

using namespace quarvel;

namespace fs = std::filesystem;

MessageAnswer RecordedPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons) {
  messages.push_back({QString::fromUtf8(text.data(), qsizetype(text.size())),
                      QString::fromUtf8(caption.data(), qsizetype(caption.size())), icon});
  return MessageAnswer::Ok;
}

ObjectEntry ObjectFolder::Write(const std::string& name, const std::vector<KitImage>& images, const std::string& text) {
  KitObject object = SampleObject(1, text, 0);
  object.images = images;
  ObjectFileSpec fileSpec;
  fileSpec.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
  fileSpec.name = name;
  fileSpec.decoded = BuildObjectData(object);
  const fs::path file = path() / (name + ".DAT");
  WriteFileBytes(file, BuildObjectFile(fileSpec));
  ObjectEntry entry{};
  EXPECT_EQ(VerifyObjectPath(file.string().c_str(), entry, VerifyOptions{}), VerifyOutcome::Listed) << file;
  return entry;
}

std::vector<ObjectEntry> CheckedObjects(const fs::path& folder) {
  std::vector<ObjectEntry> entries;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    ObjectEntry entry{};
    if (VerifyObjectPath(item.path().string().c_str(), entry, VerifyOptions{}) == VerifyOutcome::Listed) entries.push_back(entry);
  }
  return entries;
}
