// Files of one folder that give their objects the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ParkTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "park/NameClashes.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

TEST(NameClashesTest, FindsCopiesOtherVersionsAndClashesAcrossTypes) {
  TempFolder temp("quarvel-clash-");
  const Bytes tree = KitObjectFile("TREE", 1);
  Bytes treeOtherFlags = tree;
  treeOtherFlags[2] = 0x10;  // flag bits the checksum does not cover: another header
  const Bytes treeRotated = KitObjectFile("TREE", 1, 0x01, 3);  // the same object in another encoding
  const Bytes lamp = KitObjectFile("LAMP", 2);
  const Bytes lampNew = KitObjectFile("LAMP", 3);
  const Bytes wallName = KitObjectFile("FENCE", 4, 0x01);
  const Bytes wall = KitObjectFile("FENCE", 4, 0x03);
  const Bytes lower = KitObjectFile("fence", 5);  // names differ in case: no clash
  WriteFileBytes(temp.Path() / "A_TREE.DAT", tree);
  WriteFileBytes(temp.Path() / "B_TREE.DAT", treeRotated);
  WriteFileBytes(temp.Path() / "C_TREE.DAT", treeOtherFlags);
  WriteFileBytes(temp.Path() / "D_LAMP.DAT", lamp);
  WriteFileBytes(temp.Path() / "E_LAMP.DAT", lampNew);
  WriteFileBytes(temp.Path() / "F_FENCE.DAT", wallName);
  WriteFileBytes(temp.Path() / "G_FENCE.DAT", wall);
  WriteFileBytes(temp.Path() / "H_FENCE.DAT", lower);
  WriteFileBytes(temp.Path() / "I_ALONE.DAT", KitObjectFile("ALONE", 6));
  std::vector<ObjectEntry> rows = ScanFolder(temp.Path());
  ASSERT_EQ(rows.size(), 9u);

  FolderObjects folder(rows);
  const std::vector<NameClash> clashes = FindNameClashes(folder);
  std::vector<std::pair<std::string, std::string>> found;
  for (const NameClash& clash : clashes) found.emplace_back(folder.FileName(clash.row), NameClashText(clash, folder));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"A_TREE.DAT", "Duplicate of B_TREE.DAT"},
      {"B_TREE.DAT", "Duplicate of A_TREE.DAT"},
      {"C_TREE.DAT", "Same object name as A_TREE.DAT"},
      {"D_LAMP.DAT", "Same object name as E_LAMP.DAT"},
      {"E_LAMP.DAT", "Same object name as D_LAMP.DAT"},
      {"F_FENCE.DAT", "Same object name as G_FENCE.DAT"},
      {"G_FENCE.DAT", "Same object name as F_FENCE.DAT"},
  };
  EXPECT_EQ(found, expected);
  EXPECT_EQ(clashes[0].kind, ClashKind::Duplicate);
  EXPECT_EQ(clashes[2].kind, ClashKind::SameName);

  // Each clashing row becomes a Warning; the check's own findings stay first.
  AddProblem(rows[3], "File size too large (extra bytes ignored)", Warning);
  AddNameClashWarnings(rows, clashes, folder);
  EXPECT_EQ(rows[0].status, Warning);
  EXPECT_STREQ(rows[0].details, "Duplicate of B_TREE.DAT");
  EXPECT_STREQ(rows[3].details, "File size too large (extra bytes ignored) / Same object name as E_LAMP.DAT");
  EXPECT_EQ(rows[7].status, Ok);
  EXPECT_EQ(rows[8].status, Ok);
}

TEST(NameClashesTest, AClashDoesNotRaiseAnError) {
  TempFolder temp("quarvel-clash-");
  Bytes broken = KitObjectFile("SAME", 1);
  broken[12] ^= 1;  // Invalid CRC: an Error
  WriteFileBytes(temp.Path() / "ONE.DAT", broken);
  WriteFileBytes(temp.Path() / "TWO.DAT", KitObjectFile("SAME", 2));
  std::vector<ObjectEntry> rows = ScanFolder(temp.Path());
  FolderObjects folder(rows);
  AddNameClashWarnings(rows, FindNameClashes(folder), folder);
  EXPECT_EQ(rows[0].status, Error);
  EXPECT_STREQ(rows[0].details, "Invalid CRC / Same object name as TWO.DAT");
  EXPECT_EQ(rows[1].status, Warning);
}

}  // namespace

namespace {

// Rows of several folders: a row clashes only with rows of its own folder, the texts do
// not depend on the rows' order, and only the rows that share a name are read.
TEST(NameClashesTest, RowsClashOnlyWithinTheirFolder) {
  TempFolder temp("quarvel-clash-");
  const fs::path one = temp.Path() / "one", two = temp.Path() / "two";
  const std::vector<ClashExpectation> expected = WriteClashFolder(one);
  fs::create_directories(two);
  WriteFileBytes(two / "ALONE.DAT", KitObjectFile("ALONE", 9));  // ALONE is alone in each folder
  WriteFileBytes(two / "TWIN.DAT", KitObjectFile("TWIN", 9));

  std::vector<ObjectEntry> rows = ScanFolder(one);
  const std::vector<ObjectEntry> others = ScanFolder(two);
  rows.insert(rows.end(), others.begin(), others.end());
  ASSERT_EQ(rows.size(), expected.size() + 2);

  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "rows reversed" : "rows in path order");
    std::vector<const ObjectEntry*> given;
    for (const ObjectEntry& row : rows) given.push_back(&row);
    if (reversed) std::reverse(given.begin(), given.end());
    std::vector<std::string> read;
    const StoredHeaderReader reader = [&](const ObjectEntry& row) {
      read.push_back(fs::path(row.path).filename().string());
      return ReadStoredHeader(row);
    };
    std::map<std::string, std::string> found;
    for (const RowClashWarning& warning : FindRowNameClashes(given, reader))
      found[fs::path(given[warning.row]->path).lexically_relative(temp.Path()).generic_string()] = warning.text;

    std::map<std::string, std::string> wanted;
    for (const ClashExpectation& e : expected)
      if (!e.warning.empty()) wanted["one/" + e.fileName] = e.warning;
    EXPECT_EQ(found, wanted);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"BANNER.DAT", "COPY_A.DAT", "COPY_B.DAT", "COPY_C.DAT", "WALL.DAT"}));
  }
}

}  // namespace
