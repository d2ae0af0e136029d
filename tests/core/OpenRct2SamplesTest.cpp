// The real OpenRCT2 objects of the shared samples, each with the row the check gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kit/Corpus.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "OpenRct2SampleRows.h"
#include "openrct2/OpenRct2Object.h"
#include "openrct2/PngImage.h"

using namespace quarvel;

namespace {

TEST(OpenRct2Samples, EverySampleGetsItsRow) {
  const auto& folder = SharedFolderCopy(QUARVEL_SHARED_DIR, "objects-openrct2");
  if (folder.empty()) GTEST_SKIP() << "no shared samples";
  size_t checked = 0;
  for (const auto& row : kOpenRct2Samples) {
    const std::string path = (folder / row.file).string();
    ObjectEntry entry;
    ASSERT_EQ(CheckOpenRct2ObjectPath(path.c_str(), entry, {}), VerifyOutcome::Listed) << row.file;
    EXPECT_EQ(entry.status, row.status) << row.file << ": " << entry.details;
    EXPECT_EQ(FieldView(entry.identifier), row.identifier) << row.file;
    EXPECT_EQ(entry.type, row.type) << row.file;
    EXPECT_EQ(entry.source, row.source) << row.file;
    EXPECT_EQ(FieldView(entry.version), row.version) << row.file;
    EXPECT_EQ(entry.imageCount, row.imageCount) << row.file;
    EXPECT_EQ(entry.fileSize, std::filesystem::file_size(path)) << row.file;
    ++checked;
  }
  // Every object file of the samples is in the table.
  size_t files = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    const auto name = item.path().filename().string();
    if (item.is_regular_file() && (ObjectFormatOfName(name) == ParkObjFormat ||
                                   (ObjectFormatOfName(name) == JsonFormat && name != "images.json")))
      ++files;
  }
  EXPECT_EQ(files, checked);
}

}  // namespace
