// Reading an open file into a reused buffer: whole, up to a limit, on from there, and a
// file that another program shortens meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace {

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t(7));
  return bytes;
}

std::vector<uint8_t> Got(const FileBuffer& buffer) { return {buffer.Bytes().begin(), buffer.Bytes().end()}; }

TEST(FileBuffer, ReadsWholeOrUpToALimitAndOnFromThere) {
  TempFolder folder("quarvel-buffer-");
  const std::vector<uint8_t> bytes = Counting(300000);
  WriteFileBytes(folder / "A.DAT", bytes);
  InputFile file;
  ASSERT_TRUE(file.Open((folder / "A.DAT").c_str()));

  FileBuffer buffer;
  ASSERT_TRUE(buffer.Read(file));
  EXPECT_EQ(Got(buffer), bytes);
  EXPECT_EQ(buffer.FileSize(), bytes.size());

  ASSERT_TRUE(buffer.Read(file, 21));
  EXPECT_EQ(Got(buffer), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 21));
  ASSERT_TRUE(buffer.Extend(file, 100000));
  EXPECT_EQ(Got(buffer), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100000));
  ASSERT_TRUE(buffer.Extend(file, 1u << 30));  // past the end: up to the end
  EXPECT_EQ(Got(buffer), bytes);

  // A smaller file into the same storage.
  WriteFileBytes(folder / "B.DAT", Counting(10));
  InputFile small;
  ASSERT_TRUE(small.Open((folder / "B.DAT").c_str()));
  const size_t capacity = buffer.Capacity();
  ASSERT_TRUE(buffer.Read(small));
  EXPECT_EQ(Got(buffer), Counting(10));
  EXPECT_EQ(buffer.Capacity(), capacity);
}

TEST(FileBuffer, RefusesAnEmptyOrClosedFile) {
  TempFolder folder("quarvel-buffer-");
  WriteFileBytes(folder / "EMPTY.DAT", {});
  InputFile file;
  ASSERT_TRUE(file.Open((folder / "EMPTY.DAT").c_str()));
  FileBuffer buffer;
  EXPECT_FALSE(buffer.Read(file));
  EXPECT_TRUE(buffer.Bytes().empty());
  InputFile closed;
  EXPECT_FALSE(buffer.Read(closed));
}

// A file shortened while it is read: the buffer simply ends where the file now ends.
TEST(FileBuffer, FileShortenedWhileReadGivesWhatIsThere) {
#ifdef _WIN32
  GTEST_SKIP() << "a reader keeps every writer out on Windows";
#endif
  TempFolder folder("quarvel-buffer-");
  const std::vector<uint8_t> bytes = Counting(200000);
  WriteFileBytes(folder / "C.DAT", bytes);
  InputFile file;
  ASSERT_TRUE(file.Open((folder / "C.DAT").c_str()));
  FileBuffer buffer;
  ASSERT_TRUE(buffer.Read(file, 21));
  std::filesystem::resize_file(folder.Path() / "C.DAT", 5000);  // the lock does not stop this
  ASSERT_TRUE(buffer.Extend(file, bytes.size()));
  EXPECT_EQ(Got(buffer), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5000));
}

}  // namespace
