// The walk of a folder tree: which files it gives, at what depth, through which links.
#include "platform/FolderWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/TestSystem.h"
#include "openrct2/ObjectFiles.h"
#include "platform/FolderSearch.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

// The files a walk gives, as paths below the folder with '/' between names, sorted; each
// checked against the full path and the name the walk gives with it.
std::vector<std::string> Walked(const fs::path& folder, bool subfolders) {
  std::vector<std::string> found;
  FolderWalk walk;
  for (bool more = walk.First(folder.string().c_str(), ObjectFilePatterns(), subfolders); more; more = walk.Next()) {
    const std::string relative = walk.RelativePath();
    const std::string path = walk.Path();
    EXPECT_TRUE(path.size() > relative.size() && path.compare(path.size() - relative.size(), relative.size(), relative) == 0)
        << path << " ends with " << relative;
    EXPECT_TRUE(fs::exists(fs::path(path))) << path;
    EXPECT_EQ(std::string(walk.Name()), fs::path(relative).filename().string()) << relative;
    EXPECT_TRUE(walk.PathFits());
    found.push_back(fs::path(relative).generic_string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Names in every case, hidden files and folders, at several depths, and names that are
// no object files.
void WriteTree(const fs::path& top) {
  for (const char* name : {"A.DAT", "b.dat", "c.Pob", "d.JSON", "e.ParkObj", "notes.txt", "f.dat.bak", "g.zip",
                           ".hidden.dat", "sub/h.DAT", "sub/deeper/i.json", "sub/deeper/deepest/j.parkobj",
                           ".secret/k.DAT", "obj.folder/object.json", "obj.folder/images/0.png"})
    Touch(top / name);
}

TEST(FolderWalk, GivesTheFolderOwnObjectFilesOrItsWholeTree) {
  TempFolder temp;
  WriteTree(temp.Path());
  const std::vector<std::string> own = {".hidden.dat", "A.DAT", "b.dat", "c.Pob", "d.JSON", "e.ParkObj"};
  EXPECT_EQ(Walked(temp.Path(), false), own);
  std::vector<std::string> all = own;
  for (const char* name : {".secret/k.DAT", "obj.folder/object.json", "sub/deeper/deepest/j.parkobj",
                           "sub/deeper/i.json", "sub/h.DAT"})
    all.push_back(name);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(Walked(temp.Path(), true), all);
}

// A folder named like an object file is given as a file without subfolders (its check
// then fails to open it), and entered with them.
TEST(FolderWalk, AFolderNamedLikeAnObjectFileIsEnteredOnlyWithSubfolders) {
  TempFolder temp;
  Touch(temp.Path() / "SUB.DAT" / "INNER.DAT");
  EXPECT_EQ(Walked(temp.Path(), false), (std::vector<std::string>{"SUB.DAT"}));
  EXPECT_EQ(Walked(temp.Path(), true), (std::vector<std::string>{"SUB.DAT/INNER.DAT"}));
}

TEST(FolderWalk, TellsWhyAFolderCannotBeWalked) {
  TempFolder temp;
  Touch(temp.Path() / "file.DAT");
  struct Case {
    fs::path folder;
    bool fails;
  };
  const Case kCases[] = {
      {temp.Path() / "missing", true},
      {temp.Path() / "file.DAT", true},  // not a folder
      {temp.Path() / "empty", false},
  };
  fs::create_directory(temp.Path() / "empty");
  for (const Case& c : kCases) {
    FolderWalk walk;
    EXPECT_FALSE(walk.First(c.folder.string().c_str(), ObjectFilePatterns(), true)) << c.folder;
    EXPECT_EQ(walk.FailureCode() != 0, c.fails) << c.folder;
    EXPECT_FALSE(walk.Next());
  }
  FolderWalk walk;
  EXPECT_FALSE(walk.First("", ObjectFilePatterns(), true));
  EXPECT_NE(walk.FailureCode(), 0);
  EXPECT_TRUE(HasFileInTree(temp.Path().string().c_str(), ObjectFilePatterns(), false));
  EXPECT_FALSE(HasFileInTree((temp.Path() / "empty").string().c_str(), ObjectFilePatterns(), true));
}

// Links to folders are followed as OpenRCT2 follows them, but no folder is entered twice:
// a link back up ends, a second way to one folder gives its files once, a link to a
// folder outside the tree gives that folder's files.
TEST(FolderWalk, FollowsLinksToFoldersWithoutLoopingOrRepeating) {
  if (!UsersMakeFolderLinks()) GTEST_SKIP() << "this system does not let users link folders";
  TempFolder temp, outside;
  const fs::path top = temp.Path() / "object";
  Touch(top / "A.DAT");
  Touch(top / "sub" / "B.DAT");
  Touch(outside.Path() / "far" / "C.parkobj");
  fs::create_directory_symlink(top, top / "sub" / "up");            // back to the top: a loop
  fs::create_directory_symlink(top / "sub", top / "again");         // a second way into sub
  fs::create_directory_symlink(outside.Path() / "far", top / "far");  // a folder elsewhere
  fs::create_directory_symlink(temp.Path() / "gone", top / "dangling");
  fs::create_symlink(top / "A.DAT", top / "link.DAT");              // a link to a file is a file
  std::vector<std::string> walked = Walked(top, true);
  // Which of the two ways into sub comes first is the listing's order.
  for (std::string& path : walked)
    if (path.rfind("again/", 0) == 0) path = "sub/" + path.substr(6);
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, (std::vector<std::string>{"A.DAT", "far/C.parkobj", "link.DAT", "sub/B.DAT"}));
  EXPECT_EQ(Walked(top, false), (std::vector<std::string>{"A.DAT", "link.DAT"}));

  // A walked folder that is itself a link is resolved, as the folder search resolves it.
  fs::create_directory_symlink(top, temp.Path() / "linked");
  FolderWalk walk;
  ASSERT_TRUE(walk.First((temp.Path() / "linked").string().c_str(), ObjectFilePatterns(), false));
  EXPECT_EQ(fs::path(walk.Path()).parent_path(), fs::canonical(top));
}

}  // namespace
