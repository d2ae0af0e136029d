#include "platform/ExclusiveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class ExclusiveFileTest : public ::testing::Test {
protected:
  std::string Write(const char* name, std::vector<uint8_t> bytes) {
    const fs::path p = dir_ / name;
    WriteFileBytes(p, bytes);
    return p.string();
  }
  TempFolder temp_{"quarvel-exclusive-"};
  const fs::path dir_ = temp_.Path();
};

TEST_F(ExclusiveFileTest, AnOpenFileCannotBeOpenedAgain) {
  const std::string path = Write("A.DAT", {1, 2, 3});
  ExclusiveFile first;
  ASSERT_TRUE(first.Open(path.c_str()));
  EXPECT_EQ(first.Size(), 3u);
  ExclusiveFile second;
  EXPECT_FALSE(second.Open(path.c_str())) << "while the first is open";
  EXPECT_FALSE(second.IsOpen());

  ExclusiveFile moved(std::move(first));
  EXPECT_FALSE(first.IsOpen());
  EXPECT_FALSE(second.Open(path.c_str())) << "the moved file still holds it";
  moved.Close();
  EXPECT_TRUE(second.Open(path.c_str())) << "after the first is closed";
}

TEST_F(ExclusiveFileTest, RefusesWhatIsNotAnExistingRegularFile) {
  ExclusiveFile file;
  EXPECT_FALSE(file.Open(dir_.string().c_str())) << "a folder";
  EXPECT_FALSE(file.Open((dir_ / "missing.DAT").string().c_str())) << "a missing file";
  EXPECT_FALSE(file.Open(nullptr));
  EXPECT_EQ(file.NativeHandle(), -1);
  EXPECT_EQ(file.Size(), 0u);
}

TEST_F(ExclusiveFileTest, ViewsShowTheWholeFileAndRefuseEmptyOnes) {
  const std::string full = Write("FULL.DAT", {10, 20, 30, 40});
  const std::string empty = Write("EMPTY.DAT", {});
  ExclusiveFile file;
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
