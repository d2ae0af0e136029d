#include "kit/SampleFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace {

namespace fs = std::filesystem;

TEST(SampleFolder, EveryEntryChecksAsExpected) {
  TempFolder folder;
  const std::vector<SampleExpectation> expected = WriteSampleFolder(folder.Path() / "ObjData");
  for (const SampleExpectation& e : expected) {
    const fs::path path = folder.Path() / "ObjData" / e.fileName;
    if (e.kind == SampleKind::OtherFile) {
      EXPECT_TRUE(fs::is_regular_file(path)) << e.fileName;
      continue;
    }
    ObjectEntry entry{};
    const bool listed = VerifyObjectPath(path.string().c_str(), entry, VerifyOptions{}) == VerifyOutcome::Listed;
    EXPECT_EQ(listed, e.listed) << e.fileName;
    if (e.kind == SampleKind::Folder) {
      EXPECT_TRUE(fs::is_directory(path)) << e.fileName;
      continue;
    }
    EXPECT_EQ(entry.details, e.details) << e.fileName;
    if (!e.listed) continue;
    EXPECT_EQ(entry.status, e.status) << e.fileName;
    EXPECT_EQ(entry.source, e.source) << e.fileName;
    EXPECT_EQ(entry.type, e.type) << e.fileName;
    EXPECT_EQ(std::string(entry.name), e.name) << e.fileName;
    EXPECT_EQ(std::string(entry.stringText), e.text) << e.fileName;
    EXPECT_EQ(entry.imageCount, e.imageCount) << e.fileName;
    EXPECT_EQ(entry.imageDirectoryOffset, e.imageDirectoryOffset) << e.fileName;
    EXPECT_EQ(entry.decodedSize, e.decodedSize) << e.fileName;
    EXPECT_EQ(entry.fileSize, e.fileSize) << e.fileName;
    EXPECT_EQ(entry.checksum, e.checksum) << e.fileName;
    EXPECT_EQ(std::string(Md5Text(entry.md5).data()), e.md5Text) << e.fileName;
  }
}

// The folder holds what it promises: every type, encoding, status and source, and the
// same bytes on every build.
TEST(SampleFolder, CoversTheCheckAndIsDeterministic) {
  const std::vector<SampleItem> items = BuildSampleFolder();
  std::set<uint32_t> types;
  std::set<int32_t> statuses, sources;
  std::set<uint8_t> encodings;
  std::set<std::string> names;
  size_t total = 0;
  for (const SampleItem& item : items) {
    const SampleExpectation& e = item.expected;
    EXPECT_TRUE(names.insert(e.fileName).second) << "twice: " << e.fileName;
    total += item.bytes.size();
    if (!e.listed) continue;
    types.insert(e.type);
    statuses.insert(e.status);
    sources.insert(e.source);
    encodings.insert(item.bytes.at(16));
  }
  EXPECT_EQ(types, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(statuses, (std::set<int32_t>{Error, Warning, Ok}));
  EXPECT_EQ(sources, (std::set<int32_t>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(encodings, (std::set<uint8_t>{0, 1, 2, 3}));
  EXPECT_LT(total, size_t(4) << 20);

  const std::vector<SampleItem> again = BuildSampleFolder();
  ASSERT_EQ(again.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(again[i].bytes, items[i].bytes) << items[i].expected.fileName;
}

TEST(SampleFolder, ToolWritesTheFolderAndPrintsTheManifest) {
  TempFolder folder;
  const fs::path target = folder.Path() / "new" / "ObjData";
  const ProgramRun run = RunProgram(QUARVEL_SAMPLE_TOOL, {"--manifest", target.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  const std::vector<SampleItem> items = BuildSampleFolder();
  std::vector<SampleExpectation> expected;
  for (const SampleItem& item : items) {
    expected.push_back(item.expected);
    const fs::path path = target / item.expected.fileName;
    if (item.expected.kind == SampleKind::Folder) {
      EXPECT_TRUE(fs::is_directory(path)) << item.expected.fileName;
    } else {
      EXPECT_EQ(ReadFileBytes(path), item.bytes) << item.expected.fileName;
    }
  }
  EXPECT_EQ(run.out, SampleManifest(expected));
  EXPECT_NE(RunProgram(QUARVEL_SAMPLE_TOOL, {}).exit, 0) << "no folder named";
}

}  // namespace
