// The file services of the object file commands, as each system provides them: files
// created new and held while written, replaced in one step, removed when abandoned, and
// deletes that refuse what the program must not delete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "platform/InputFile.h"
#include "platform/FileStatus.h"
#include "platform/NewFile.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

std::string Text(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(NewFile, IsCreatedNewHeldWhileWrittenAndKeptOnlyWhenFinished) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  WriteText(temp / "old.DAT", "old");
  fs::create_directory(temp.Path() / "Folder.DAT");

  NewFile file;
  EXPECT_FALSE(file.Create((temp / "old.DAT").c_str())) << "an existing file";
  EXPECT_FALSE(file.Create((temp / "Folder.DAT").c_str())) << "a folder";
  EXPECT_FALSE(file.Create((temp.Path() / "missing" / "x.DAT").string().c_str())) << "a missing folder";
  EXPECT_EQ(Text(temp / "old.DAT"), "old");

  ASSERT_TRUE(file.Create((temp / "new.DAT").c_str()));
  ASSERT_TRUE(file.Write("abcdef", 6));
  EXPECT_EQ(file.Position(), 6u);
  ASSERT_TRUE(file.Seek(2));
  ASSERT_TRUE(file.Write("XY", 2));
  InputFile reader;
  EXPECT_FALSE(reader.Open((temp / "new.DAT").c_str())) << "held while it is written";
  ASSERT_TRUE(file.Finish());
  EXPECT_EQ(Text(temp / "new.DAT"), "abXYef");

  {
    NewFile unfinished;
    ASSERT_TRUE(unfinished.Create((temp / "gone.DAT").c_str()));
    ASSERT_TRUE(unfinished.Write("x", 1));
  }
  EXPECT_FALSE(fs::exists(temp.Path() / "gone.DAT")) << "an unfinished file is removed";
}

// Whatever care a file takes, it is created new, never through a link, and an unfinished
// one is removed; only a Private one lets a reader in while it is written (outside
// Windows, where sharing nothing costs nothing and every new file is held).
TEST(NewFile, EveryCareCreatesNewAndRemovesTheUnfinished) {
#ifdef _WIN32
  constexpr bool kEveryFileHeld = true;
#else
  constexpr bool kEveryFileHeld = false;
#endif
  struct CareCase {
    NewFileCare care;
    const char* label;
    bool held;
  };
  const CareCase cases[] = {
      {NewFileCare::Durable, "Durable", true},
      {NewFileCare::Held, "Held", true},
      {NewFileCare::Private, "Private", false},
  };
  for (const CareCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    WriteText(temp / "old.png", "old");
    NewFile file;
    EXPECT_FALSE(file.Create((temp / "old.png").c_str(), c.care)) << "an existing file";
    if (UsersMakeFileLinks()) {
      fs::create_symlink(temp.Path() / "victim.png", temp.Path() / "link.png");
      EXPECT_FALSE(file.Create((temp / "link.png").c_str(), c.care)) << "a link, even to nothing";
      EXPECT_FALSE(fs::exists(temp.Path() / "victim.png")) << "nothing made through the link";
    }
    EXPECT_EQ(Text(temp / "old.png"), "old");

    ASSERT_TRUE(file.Create((temp / "new.png").c_str(), c.care));
    ASSERT_TRUE(file.Write("picture", 7));
    {
      InputFile reader;
      EXPECT_EQ(reader.Open((temp / "new.png").c_str()), !(c.held || kEveryFileHeld)) << "held while it is written";
    }
    ASSERT_TRUE(file.Finish());
    EXPECT_EQ(Text(temp / "new.png"), "picture");

    {
      NewFile unfinished;
      ASSERT_TRUE(unfinished.Create((temp / "half.png").c_str(), c.care));
      ASSERT_TRUE(unfinished.Write("x", 1));
    }
    EXPECT_FALSE(fs::exists(temp.Path() / "half.png")) << "an unfinished file is removed";

    NewFile replacing;
    ASSERT_TRUE(replacing.Create((temp / "old.png.part").c_str(), c.care));
    ASSERT_TRUE(replacing.Write("new", 3));
    EXPECT_EQ(replacing.ReplaceInto((temp / "old.png").c_str()), ReplaceResult::Replaced);
    EXPECT_EQ(Text(temp / "old.png"), "new");
    EXPECT_FALSE(fs::exists(temp.Path() / "old.png.part"));
  }
}

#ifndef _WIN32  // Windows removes the very file it opened (through its handle)
// An unfinished file is removed by its name only while that name is still the file: what
// another program renamed into its place stays.
TEST(NewFile, LeavesWhatTookTheUnfinishedFilesPlace) {
  for (const NewFileCare care : {NewFileCare::Durable, NewFileCare::Private}) {
    TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    WriteText(temp / "other.png", "someone else's");
    {
      NewFile unfinished;
      ASSERT_TRUE(unfinished.Create((temp / "half.png").c_str(), care));
      fs::rename(temp.Path() / "other.png", temp.Path() / "half.png");
    }
    EXPECT_EQ(Text(temp / "half.png"), "someone else's") << int(care);
  }
}
#endif

TEST(NewFile, ReplacesTheTargetInOneStep) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  WriteText(temp / "Archive.zip", "old archive");
  NewFile file;
  ASSERT_TRUE(file.Create((temp / "Archive.zip.new").c_str()));
  ASSERT_TRUE(file.TakePermissionsOf((temp / "Archive.zip").c_str()));
  ASSERT_TRUE(file.Write("new archive", 11));
  EXPECT_NE(file.ReplaceInto((temp / "Archive.zip").c_str()), ReplaceResult::NotReplaced);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Text(temp / "Archive.zip"), "new archive");
  EXPECT_FALSE(fs::exists(temp.Path() / "Archive.zip.new"));

  // Onto a target that does not exist yet.
  ASSERT_TRUE(file.Create((temp / "First.zip.new").c_str()));
  ASSERT_TRUE(file.Write("first", 5));
  EXPECT_NE(file.ReplaceInto((temp / "First.zip").c_str()), ReplaceResult::NotReplaced);
  EXPECT_EQ(Text(temp / "First.zip"), "first");
}

// A new file beside its target has a name of its own: files of the user's named like it
// are never touched, and two new files for one target never share one.
TEST(NewFile, BesideItsTargetUnderANameOfItsOwn) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::string target = temp / "Archive.zip";
  WriteText(target + ".part", "the user's own");
  NewFile first, second;
  ASSERT_TRUE(first.CreateBeside(target.c_str()));
  ASSERT_TRUE(second.CreateBeside(target.c_str()));
  EXPECT_NE(first.Path(), second.Path());
  for (const NewFile* file : {&first, &second}) {
    const std::string name = fs::path(file->Path()).filename().string();
    SCOPED_TRACE(name);
    ASSERT_EQ(name.size(), std::string("Archive.zip.12345678.part").size());
    EXPECT_EQ(name.substr(0, 12), "Archive.zip.");
    EXPECT_EQ(name.substr(20), ".part");
    EXPECT_EQ(name.substr(12, 8).find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  first.Discard();
  second.Discard();
  EXPECT_EQ(Text(target + ".part"), "the user's own");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

// Placing a file under its name never replaces anything there, not even a link.
TEST(NewFile, IsPlacedOnlyWhereNothingIs) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  WriteText(temp / "taken.DAT", "old");
  fs::create_directory(temp.Path() / "Folder.DAT");
  struct Case {
    const char* label;
    std::string name;
    bool placed;
  };
  std::vector<Case> cases = {{"a file", "taken.DAT", false}, {"a folder", "Folder.DAT", false}, {"nothing", "free.DAT", true}};
  if (UsersMakeFileLinks()) {
    fs::create_symlink(temp.Path() / "nowhere", temp.Path() / "dangling.DAT");
    fs::create_symlink(temp.Path() / "loop.DAT", temp.Path() / "loop.DAT");
    fs::create_symlink(temp.Path() / "taken.DAT", temp.Path() / "link.DAT");
    cases.push_back({"a dangling link", "dangling.DAT", false});
    cases.push_back({"a link to itself", "loop.DAT", false});
    cases.push_back({"a link to a file", "link.DAT", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string target = temp / c.name;
    NewFile file;
    ASSERT_TRUE(file.CreateBeside(target.c_str()));
    const std::string partial = file.Path();
    ASSERT_TRUE(file.Write("new", 3));
    const NewFile::PlaceResult placed = file.PlaceAs(target.c_str());
    EXPECT_EQ(placed, c.placed ? NewFile::PlaceResult::Placed : NewFile::PlaceResult::Taken);
    EXPECT_EQ(file.IsOpen(), !c.placed);
    file.Discard();
    EXPECT_FALSE(fs::exists(fs::symlink_status(partial))) << "nothing is left beside";
    if (c.placed) {
      EXPECT_EQ(Text(target), "new");
    }
  }
  EXPECT_EQ(Text(temp / "taken.DAT"), "old");
  EXPECT_TRUE(fs::is_directory(temp.Path() / "Folder.DAT"));
  if (UsersMakeFileLinks()) {
    EXPECT_FALSE(fs::exists(temp.Path() / "nowhere")) << "nothing written through the link";
  }
}

TEST(DeleteFileAt, RefusesWhatTheProgramMustNotDelete) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  WriteText(temp / "A.DAT", "a");
  WriteText(temp / "LOCKED.DAT", "l");
  fs::permissions(temp.Path() / "LOCKED.DAT", fs::perms::all, fs::perm_options::remove);
  fs::create_directory(temp.Path() / "Folder.DAT");

  EXPECT_TRUE(IsReadOnlyFile((temp / "LOCKED.DAT").c_str()));
  EXPECT_FALSE(IsReadOnlyFile((temp / "A.DAT").c_str()));
  EXPECT_FALSE(DeleteFileAt((temp / "missing.DAT").c_str())) << "nothing there";
  EXPECT_FALSE(DeleteFileAt((temp / "Folder.DAT").c_str())) << "a folder";
  EXPECT_FALSE(DeleteFileAt((temp / "LOCKED.DAT").c_str())) << "read-only";
  EXPECT_TRUE(fs::exists(temp.Path() / "LOCKED.DAT"));
  {
    InputFile held;
    ASSERT_TRUE(held.Open((temp / "A.DAT").c_str()));
    EXPECT_FALSE(DeleteFileAt((temp / "A.DAT").c_str())) << "held by another opener";
  }
  EXPECT_TRUE(DeleteFileAt((temp / "A.DAT").c_str()));
  EXPECT_FALSE(fs::exists(temp.Path() / "A.DAT"));
  fs::permissions(temp.Path() / "LOCKED.DAT", fs::perms::owner_write, fs::perm_options::add);
}

TEST(ReadFileStamp, GivesTheLastWriteTimeAndWritableAttributes) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  WriteText(temp / "A.DAT", "a");
  fs::permissions(temp.Path() / "A.DAT", fs::perms::all, fs::perm_options::remove);
  FileStamp stamp;
  ASSERT_TRUE(ReadFileStamp((temp / "A.DAT").c_str(), stamp));
  EXPECT_GE(stamp.year, 2020u);
  EXPECT_TRUE(stamp.month >= 1 && stamp.month <= 12 && stamp.day >= 1 && stamp.day <= 31) << stamp.month;
  EXPECT_EQ(stamp.madeBy & 0xFF, 20u);
  // Read-only is never carried into the entry: on POSIX owner write is added, on Windows
  // the read-only attribute is cleared.
  if ((stamp.madeBy >> 8) == 3) {
    EXPECT_NE(stamp.attributes & (0200u << 16), 0u);
  } else {
    EXPECT_EQ(stamp.madeBy >> 8, 0u);
    EXPECT_EQ(stamp.attributes & 1u, 0u);  // FILE_ATTRIBUTE_READONLY
  }
  EXPECT_FALSE(ReadFileStamp((temp / "missing.DAT").c_str(), stamp));
  EXPECT_EQ(stamp.year, 0u);
  fs::permissions(temp.Path() / "A.DAT", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
