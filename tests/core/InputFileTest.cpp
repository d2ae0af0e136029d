#include "platform/InputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "platform/ErrorText.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class InputFileTest : public ::testing::Test {
protected:
  std::string Write(const char* name, std::vector<uint8_t> bytes) {
    const fs::path p = dir_ / name;
    WriteFileBytes(p, bytes);
    return p.string();
  }
  TempFolder temp_{"quarvel-input-"};
  const fs::path dir_ = temp_.Path();
};

TEST_F(InputFileTest, ReadersShareAFileAWriterKeepsThemOut) {
  const std::string path = Write("A.DAT", {1, 2, 3});
  InputFile first;
  ASSERT_TRUE(first.Open(path.c_str()));
  EXPECT_EQ(first.Size(), 3u);
  InputFile second;
  EXPECT_TRUE(second.Open(path.c_str())) << "another reader while the first is open";
  {
    FileHold reader(path, FileHold::Reader);
    EXPECT_TRUE(reader.Held()) << "another program's reader comes in too";
  }
  {
    FileHold writer(path, FileHold::Writer);
    EXPECT_FALSE(writer.Held()) << "a writer waits for the readers";
  }
  first.Close();
  second.Close();

  InputFile moved;
  {
    FileHold writer(path, FileHold::Writer);
    ASSERT_TRUE(writer.Held());
    EXPECT_FALSE(moved.Open(path.c_str())) << "while a writer holds it";
    EXPECT_FALSE(moved.IsOpen());
  }
  ASSERT_TRUE(first.Open(path.c_str())) << "once the writer is gone";
  moved = std::move(first);
  EXPECT_FALSE(first.IsOpen());
  EXPECT_FALSE(FileHold(path, FileHold::Writer).Held()) << "the moved file still holds it";
  moved.Close();
  EXPECT_TRUE(FileHold(path, FileHold::Writer).Held()) << "after it is closed";
}

// A read names its offset: it gives what is there from that offset on, whatever was read
// before, and 0 at or past the end.
TEST_F(InputFileTest, ReadsAtTheOffsetGivenAndGivesNothingAtTheEnd) {
  const std::string path = Write("A.DAT", {10, 11, 12, 13, 14});
  InputFile file;
  ASSERT_TRUE(file.Open(path.c_str()));
  struct Case {
    uint64_t offset;
    size_t count;
    std::vector<uint8_t> got;
  };
  const Case kCases[] = {
      {0, 2, {10, 11}}, {3, 10, {13, 14}}, {1, 3, {11, 12, 13}}, {4, 1, {14}}, {5, 4, {}}, {1000, 4, {}}, {2, 0, {}},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> out(c.count + 1, 0xEE);
    const int64_t n = file.ReadAt(c.offset, out.data(), c.count);
    ASSERT_EQ(n, int64_t(c.got.size())) << "at " << c.offset << ", " << c.count << " bytes";
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), c.got) << "at " << c.offset;
    EXPECT_EQ(out[size_t(n)], 0xEE) << "nothing written past what was read, at " << c.offset;
  }
}

TEST_F(InputFileTest, RefusesWhatIsNotAnExistingRegularFile) {
  InputFile file;
  EXPECT_FALSE(file.Open(dir_.string().c_str())) << "a folder";
  EXPECT_FALSE(file.Open((dir_ / "missing.DAT").string().c_str())) << "a missing file";
  EXPECT_FALSE(file.Open(nullptr));
  EXPECT_EQ(file.NativeHandle(), -1);
  EXPECT_EQ(file.Size(), 0u);
}

TEST_F(InputFileTest, FailuresSayWhy) {
  InputFile file;
  EXPECT_FALSE(file.Open((dir_ / "missing.DAT").string().c_str()));
  EXPECT_NE(file.OpenError(), 0u);
  EXPECT_EQ(file.OpenFailureText(), SystemErrorMessage(file.OpenError()));

  const std::string path = Write("HELD.DAT", {1});
  {
    FileHold writer(path, FileHold::Writer);
    ASSERT_TRUE(writer.Held());
    EXPECT_FALSE(file.Open(path.c_str()));
    EXPECT_NE(file.OpenError(), 0u);
    EXPECT_EQ(file.OpenFailureText(), "locked by another program");
  }
  if (FoldersHoldNamedPipes()) {
    ASSERT_TRUE(MakeNamedPipe((dir_ / "PIPE.DAT").string()));
    EXPECT_FALSE(file.Open((dir_ / "PIPE.DAT").string().c_str())) << "never waits for a writer";
    EXPECT_NE(file.OpenError(), 0u);
    EXPECT_EQ(file.OpenFailureText(), "not a regular file");
  }
  EXPECT_TRUE(file.Open(path.c_str()));
  EXPECT_EQ(file.OpenFailureText(), "");
}

}  // namespace
