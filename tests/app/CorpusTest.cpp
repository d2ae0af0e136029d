// The commands on real object files that nobody on this project wrote: every listed
// file clones into a sound custom copy with the same chunk, and a batch of them goes
// into one archive byte for byte. Skipped where the corpus folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "OpsTestSupport.h"
#include "kit/Corpus.h"
#include "kit/ObjectFileBuilder.h"
#include "app/ObjectCommands.h"
#include "ops/CloneObject.h"

using namespace quarvel;

namespace {

namespace fs = std::filesystem;

// Returns an empty list when the folder is absent, which the tests turn into a skip. The extension
// is compared in upper case, so ".dat" and ".DAT" both count.
std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  std::error_code ec;
  // The error code overload reports a missing folder as false instead of throwing.
  if (!fs::is_directory(corpus, ec)) return files;
  for (const auto& item : fs::recursive_directory_iterator(corpus, ec)) {
    std::string extension = item.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
    if (item.is_regular_file() && extension == ".DAT") files.push_back(item.path());
  }
  // Gives a repeatable order, which matters to the batch test because it keeps only the first 24
  // files.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Corpus, EveryListedFileClonesIntoASoundCustomCopy) {
  const std::vector<fs::path> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus folder";
  int cloned = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    TempFolder folder;
    const std::vector<uint8_t> original = ReadFileBytes(file);
    // The clone is created beside its original, so each file is first copied into a temporary
    // folder and the corpus stays unchanged.
    WriteFileBytes(folder / file.filename().string(), original);
    ObjectEntry entry{};
    // Files that do not pass as listed objects are passed over, not counted as failures. The count
    // after the loop makes sure that this does not skip everything.
    if (VerifyObjectPath((folder / file.filename().string()).c_str(), entry, VerifyOptions{}) != VerifyOutcome::Listed) continue;

    ScriptedPrompts prompts;
    ASSERT_TRUE(CloneObjectFile(entry, "QVCORPUS", kCloneMarkCustom, prompts))
        << (prompts.messages.empty() ? "" : prompts.messages[0].text);
    const std::vector<uint8_t> copy = ReadFileBytes(folder / "QVCORPUS.DAT");
    // The expected size comes from the length field at offset 17, so bytes that follow the chunk
    // in a corpus file must not reach the copy.
    ASSERT_EQ(copy.size(), kFileHeaderSize + ReadU32(original, 17));
    // Starts at 16, past the flags, name and checksum, which may differ in a renamed custom copy.
    EXPECT_TRUE(std::equal(copy.begin() + 16, copy.end(), original.begin() + 16)) << "the chunk is unchanged";
    ObjectEntry checked{};
    ASSERT_EQ(VerifyObjectPath((folder / "QVCORPUS.DAT").c_str(), checked, VerifyOptions{}), VerifyOutcome::Listed);
    EXPECT_EQ(checked.status, Ok) << checked.details;
    EXPECT_EQ(checked.source, Custom);
    EXPECT_EQ(std::memcmp(checked.md5, entry.md5, sizeof entry.md5), 0) << "the same decoded data";
    ++cloned;
  }
  EXPECT_GT(cloned, 0);
}

// Archives the files one call at a time into the same zip, then reads it back. Names, contents and
// the order in which they were added must all match.
TEST(Corpus, ABatchOfFilesGoesIntoOneArchiveByteForByte) {
  std::vector<fs::path> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus folder";
  // With fewer than 24 files min keeps the real count, so resize never adds empty paths.
  files.resize(std::min<size_t>(files.size(), 24));
  TempFolder folder;
  const fs::path archive = folder / "Quarvel Archive.zip";
  std::vector<ZipItem> expected;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const fs::path path = folder / file.filename().string();
    const std::vector<uint8_t> bytes = ReadFileBytes(file);
    WriteFileBytes(path, bytes);
    // The entry is made by hand with an empty name, as archiving works from the path here and the
    // file need not pass a check first.
    ObjectEntry entry = HandEntry(path, "", Custom);
    ScriptedPrompts prompts;
    RecordingRows rows;
    ArchiveObject(entry, archive.string().c_str(), prompts, rows);
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].text;
    // Archiving moves the file: once it is in the zip, the loose one must be gone.
    EXPECT_FALSE(Exists(path));
    expected.emplace_back(file.filename().string(), bytes);
  }
  std::vector<ZipItem> items;
  std::string problem;
  ASSERT_TRUE(ReadZip(archive, items, nullptr, &problem)) << problem;
  ASSERT_EQ(items.size(), expected.size());
  // Comparing by index is valid only because the sizes were asserted equal just above.
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].name, expected[i].name);
    EXPECT_TRUE(items[i].data == expected[i].data) << expected[i].name;
  }
}

}  // namespace
