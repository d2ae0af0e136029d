#include "platform/FolderSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kit/TestSystem.h"
#include "platform/ErrorText.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// This system's separator ('\\' on Windows, '/' elsewhere), and a path joined with it as
// plain text, so that names with any byte reach the file system unconverted.
const std::string kSep(1, IsPathSeparator('\\') ? '\\' : '/');
std::string Join(const fs::path& folder, const std::string& name) { return folder.string() + kSep + name; }

void Touch(const std::string& path) { std::ofstream(path.c_str()) << "x"; }
void Touch(const fs::path& path) { Touch(path.string()); }

std::vector<std::string> AllPaths(const std::string& pattern) {
  std::vector<std::string> paths;
  FolderSearch search;
  for (bool found = search.First(pattern.c_str()); found; found = search.Next())
    paths.push_back(search.Path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Runs a block with the current folder set to `folder`, and restores it.
class CurrentFolder {
public:
  explicit CurrentFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentFolder() { fs::current_path(saved_); }

private:
  fs::path saved_;
};

}  // namespace

struct NameCase { const char* name; bool matches; };
constexpr NameCase kNames[] = {
    {"A.DAT", true},    {"b.dat", true},     {"C.DaT", true},   {".hidden.DAT", true},
    {".DAT", true},     {"D.DATA", false},   {"E.DA", false},   {"FDAT", false},
    {"G.DAT.bak", false}, {"H.D.DAT", true}, {"I\xE9.dat", true}, {"J.DAX", false},
};

TEST(FolderSearch, MatchesStarDatIgnoringCaseAndKeepsHiddenFilesAndFolders) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  std::vector<std::string> expected;
  for (const auto& c : kNames) {
    Touch(Join(temp.Path(), c.name));
    if (c.matches) expected.push_back(Join(temp.Path(), c.name));
    EXPECT_EQ(MatchesNamePattern("*.DAT", c.name), c.matches) << c.name;
  }
  fs::create_directory(temp.Path() / "Folder.DAT");
  expected.push_back(Join(temp.Path(), "Folder.DAT"));
  std::sort(expected.begin(), expected.end());

  EXPECT_EQ(AllPaths((temp.Path() / "*.DAT").string()), expected);
}

struct WildcardCase { const char* pattern; const char* name; bool matches; };
constexpr WildcardCase kWildcards[] = {
    {"*", "anything", true},   {"A?C.dat", "abc.DAT", true}, {"A?C.dat", "ac.dat", false},
    {"*A*B", "xxAyyB", true},  {"*A*B", "xxAyyBz", false},   {"**.dat", "x.dat", true},
    {"ROCK.DAT", "rock.dat", true}, {"ROCK.DAT", "ROCKS.DAT", false}, {"", "", true},
};

TEST(FolderSearch, NamePatternKnowsStarAndQuestionMark) {
  for (const auto& c : kWildcards)
    EXPECT_EQ(MatchesNamePattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(FolderSearch, FullPathResolvesDotsAndDoubledSeparatorsAsText) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
#ifdef _WIN32
      {"C:\\a\\b\\..\\c", "C:\\a\\c"}, {"C:/a/b/./", "C:\\a\\b\\"}, {"C:\\..", "C:\\"},
      {"C:\\a\\..\\..", "C:\\"},    {"C:\\a\\b\\.", "C:\\a\\b"},  {"C:\\a\\.b\\..c", "C:\\a\\.b\\..c"},
#else
      {"/a/b/../c", "/a/c"}, {"/a//b/./", "/a/b/"}, {"/..", "/"}, {"/a/../..", "/"},
      {"//", "/"},           {"/a/b/.", "/a/b"},   {"/a/.b/..c", "/a/.b/..c"},
#endif
  };
  char out[kMaxPath];
  for (const auto& c : cases) {
    ASSERT_TRUE(FullPathName(c.in, out, sizeof out)) << c.in;
    EXPECT_STREQ(out, c.out) << c.in;
  }
  EXPECT_FALSE(FullPathName("", out, sizeof out));
  EXPECT_FALSE(FullPathName("/abcdef", out, 7)) << "no room for the terminating zero";
}

TEST(FolderSearch, RelativePatternGivesThePathsTheSystemOpens) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  fs::create_directories(temp.Path() / "real" / "ObjData" / "sub");
  Touch(temp.Path() / "real" / "ObjData" / "ROCK.DAT");
  Touch(temp.Path() / "DECOY.DAT");  // where "deep/.." would lead if ".." were taken by the text

  CurrentFolder here(temp.Path());
  const std::string base = fs::canonical(fs::current_path()).string();
  const std::string rock = base + kSep + "real" + kSep + "ObjData" + kSep + "ROCK.DAT";
  EXPECT_EQ(AllPaths("real/./ObjData/*.DAT"), std::vector<std::string>{rock});
  // Links to folders need privileges on Windows: there the relative path alone is tried.
  if (!UsersMakeFolderLinks()) return;
  EXPECT_TRUE(AllPaths("real/missing/../ObjData/*.DAT").empty()) << "the system cannot go through a missing folder";
  fs::create_directory_symlink(temp.Path() / "real", temp.Path() / "link");
  fs::create_directory_symlink(temp.Path() / "real" / "ObjData" / "sub", temp.Path() / "deep");
  EXPECT_EQ(AllPaths("link//ObjData/*.DAT"), std::vector<std::string>{rock});
  EXPECT_EQ(AllPaths("deep/../*.DAT"), std::vector<std::string>{rock}) << "the parent of the link's target";

  // A path to a file: its folder resolved, the file's own name kept.
  std::string resolved;
  uint32_t error = 0;
  ASSERT_TRUE(ResolvePath("deep/../ROCK.DAT", resolved, error));
  EXPECT_EQ(resolved, rock);
  fs::create_symlink(temp.Path() / "real" / "ObjData" / "ROCK.DAT", temp.Path() / "STONE.DAT");
  ASSERT_TRUE(ResolvePath("./STONE.DAT", resolved, error));
  EXPECT_EQ(resolved, base + "/STONE.DAT") << "a link to a file stays that link";
  ASSERT_TRUE(ResolvePath("deep/..", resolved, error));
  EXPECT_EQ(resolved, base + "/real/ObjData");
  EXPECT_FALSE(ResolvePath("missing/ROCK.DAT", resolved, error));
  EXPECT_EQ(error, kErrorNoSuchPath);
}

TEST(FolderSearch, TrailingSeparatorOnTheFolderIsNotDoubled) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  Touch(temp.Path() / "A.DAT");
  const std::string folder = temp.Path().string() + kSep;
  EXPECT_EQ(AllPaths(folder + kSep + "*.DAT"), std::vector<std::string>{folder + "A.DAT"});
}

TEST(FolderSearch, MissingFolderAndEmptyFolderFindNothing) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  FolderSearch search;

  const std::string missing = (temp.Path() / "nowhere" / "*.DAT").string();
  EXPECT_FALSE(search.First(missing.c_str()));
  EXPECT_EQ(uint32_t(search.FailureCode()), kErrorNoSuchPath);
  EXPECT_STREQ(search.Path(), "");
  EXPECT_FALSE(search.Next());
  EXPECT_FALSE(HasFirstMatch(missing.c_str()));

  Touch(temp.Path() / "readme.txt");
  const std::string empty = (temp.Path() / "*.DAT").string();
  EXPECT_FALSE(search.First(empty.c_str()));
  EXPECT_EQ(search.FailureCode(), 0) << "the folder was read, it just holds no match";
  EXPECT_FALSE(HasFirstMatch(empty.c_str()));

  Touch(temp.Path() / "x.dat");
  EXPECT_TRUE(HasFirstMatch(empty.c_str()));
}

TEST(FolderSearch, ReportsMatchesWhoseFullPathDoesNotFit) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::string folder = temp.Path().string();
  // Full path = folder + separator + name; the longest that fits holds kMaxPath - 1 characters.
  const size_t fitting = kMaxPath - 1 - folder.size() - 1;
  ASSERT_LT(fitting, 250u);
  const std::string fits = std::string(fitting - 4, 'F') + ".DAT";
  const std::string tooLong = std::string(fitting - 3, 'L') + ".DAT";
  Touch(temp.Path() / fits);
  Touch(temp.Path() / tooLong);
  Touch(temp.Path() / "SHORT.DAT");

  std::vector<std::pair<std::string, bool>> found;
  FolderSearch search;
  for (bool more = search.First((folder + kSep + "*.DAT").c_str()); more; more = search.Next())
    found.emplace_back(search.Path(), search.PathFits());
  std::sort(found.begin(), found.end());
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], std::make_pair(folder + kSep + fits, true));
  EXPECT_EQ(found[0].first.size(), kMaxPath - 1);
  EXPECT_EQ(found[1], std::make_pair(folder + kSep + tooLong, false));
  EXPECT_EQ(found[1].first.size(), kMaxPath);
  EXPECT_EQ(found[2], std::make_pair(folder + kSep + "SHORT.DAT", true));
}

TEST(FolderSearch, FolderThatCannotBeResolvedFindsNothing) {
  const std::string pattern = "/" + std::string(kMaxPath, 'a') + "/*.DAT";
  FolderSearch search;
  EXPECT_FALSE(search.First(pattern.c_str()));
  EXPECT_NE(search.FailureCode(), 0);
  EXPECT_FALSE(search.First(""));
  EXPECT_NE(search.FailureCode(), 0);
}
