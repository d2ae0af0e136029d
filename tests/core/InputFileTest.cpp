#include "platform/InputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"

namespace fs = std::filesystem;

namespace {

class InputFileTest : public ::testing::Test {
protected:
  std::string Write(const char* name, std::vector<uint8_t> bytes) {
    const fs::path p = dir_ / name;
    WriteFileBytes(p, bytes);
    return p.string();
  }
  TempFolder temp_{"quarvel-exclusive-"};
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

TEST_F(InputFileTest, RefusesWhatIsNotAnExistingRegularFile) {
  InputFile file;
  EXPECT_FALSE(file.Open(dir_.string().c_str())) << "a folder";
  EXPECT_FALSE(file.Open((dir_ / "missing.DAT").string().c_str())) << "a missing file";
  EXPECT_FALSE(file.Open(nullptr));
  EXPECT_EQ(file.NativeHandle(), -1);
  EXPECT_EQ(file.Size(), 0u);
}

TEST_F(InputFileTest, ViewsShowTheWholeFileAndRefuseEmptyOnes) {
  const std::string full = Write("FULL.DAT", {10, 20, 30, 40});
  const std::string empty = Write("EMPTY.DAT", {});
  InputFile file;
  ASSERT_TRUE(file.Open(full.c_str()));
  {
    FileView view;
    ASSERT_TRUE(view.Map(file));
    EXPECT_EQ(std::vector<uint8_t>(view.Bytes().begin(), view.Bytes().end()), (std::vector<uint8_t>{10, 20, 30, 40}));
    view.Release();
    EXPECT_TRUE(view.Bytes().empty());
  }
  file.Close();

  ASSERT_TRUE(file.Open(empty.c_str()));
  FileView view;
  EXPECT_FALSE(view.Map(file)) << "empty file";
  EXPECT_TRUE(view.Bytes().empty());
  file.Close();
  EXPECT_FALSE(view.Map(file)) << "closed file";
}

}  // namespace
