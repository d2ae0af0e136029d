// Files of one folder that give their objects the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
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

namespace {

// A listed row as a scan leaves it, made by hand: OpenRCT2's conflicts are decided by
// the rows' formats, identifiers, DAT names and paths alone.
struct RowRecipe {
  const char* path;        // below the folder "/top"
  int32_t format;
  const char* name;        // a DAT name, or the one an originalId stands for ("" none)
  const char* identifier;  // an OpenRCT2 object's id
};

ObjectEntry RowOf(const RowRecipe& recipe, uint8_t md5) {
  ObjectEntry row{};
  const std::string path = std::string("/top/") + recipe.path;
  std::snprintf(row.path, sizeof row.path, "%s", path.c_str());
  row.format = recipe.format;
  if (*recipe.name != '\0') std::snprintf(row.name, sizeof row.name, "%-8s", recipe.name);
  std::snprintf(row.identifier, sizeof row.identifier, "%s", recipe.identifier);
  row.md5[0] = md5;  // every row another object
  row.status = Ok;
  return row;
}

std::map<std::string, std::vector<std::string>> Conflicts(const std::vector<RowRecipe>& recipes,
                                                          const std::vector<std::string>& trees) {
  std::vector<ObjectEntry> rows;
  for (const RowRecipe& recipe : recipes) rows.push_back(RowOf(recipe, uint8_t(rows.size())));
  std::vector<const ObjectEntry*> given;
  for (const ObjectEntry& row : rows) given.push_back(&row);
  const StoredHeaderReader none = [](const ObjectEntry&) { return std::optional<ObjectHeader>(); };
  std::map<std::string, std::vector<std::string>> found;
  for (const RowClashWarning& warning : FindRowNameClashes(given, none, trees))
    found[recipes[warning.row].path].push_back(warning.text);
  return found;
}

struct ConflictCase {
  const char* what;
  std::vector<RowRecipe> rows;
  bool tree;  // "/top" scanned with its subfolders
  std::map<std::string, std::vector<std::string>> expected;
};

TEST(NameClashesTest, OpenRct2ObjectsConflictAsOpenRct2IndexesThem) {
  const char* const kUnpredictable = ": which one OpenRCT2 keeps is not predictable";
  const std::vector<ConflictCase> kCases = {
      {"two objects of one identifier",
       {{"a.parkobj", ParkObjFormat, "", "x.ride.one"}, {"b.json", JsonFormat, "", "x.ride.one"},
        {"c.json", JsonFormat, "", "x.ride.other"}},
       false,
       {{"a.parkobj", {std::string("Same identifier as b.json") + kUnpredictable}},
        {"b.json", {std::string("Same identifier as a.parkobj") + kUnpredictable}}}},
      {"an object whose originalId names a DAT file: the object wins",
       {{"RIDE.DAT", DatFormat, "RIDE", ""}, {"ride.json", JsonFormat, "RIDE", "x.ride.ride"},
        {"OTHER.DAT", DatFormat, "OTHER", ""}},
       false,
       {{"RIDE.DAT", {"Same object name as ride.json: OpenRCT2 keeps ride.json"}},
        {"ride.json", {"Same object name as RIDE.DAT: OpenRCT2 keeps this one"}}}},
      {"two objects of one DAT name, and a DAT file of it",
       {{"RIDE.DAT", DatFormat, "RIDE", ""}, {"one.json", JsonFormat, "RIDE", "x.ride.one"},
        {"two.parkobj", ParkObjFormat, "RIDE", "x.ride.two"}},
       false,
       {{"RIDE.DAT", {"Same object name as one.json: OpenRCT2 keeps one of the OpenRCT2 objects of this name"}},
        {"one.json", {std::string("Same object name as two.parkobj") + kUnpredictable}},
        {"two.parkobj", {std::string("Same object name as one.json") + kUnpredictable}}}},
      {"one identifier and one DAT name: told once, as an identifier",
       {{"a.json", JsonFormat, "RIDE", "x.ride.one"}, {"b.json", JsonFormat, "RIDE", "x.ride.one"}},
       false,
       {{"a.json", {std::string("Same identifier as b.json") + kUnpredictable}},
        {"b.json", {std::string("Same identifier as a.json") + kUnpredictable}}}},
      {"a DAT name claimed twice by DAT files, and by an object too",
       {{"A.DAT", DatFormat, "RIDE", ""}, {"B.DAT", DatFormat, "RIDE", ""}, {"r.json", JsonFormat, "RIDE", "x.r"}},
       false,
       {{"A.DAT", {"Same object name as B.DAT", "Same object name as r.json: OpenRCT2 keeps r.json"}},
        {"B.DAT", {"Same object name as A.DAT", "Same object name as r.json: OpenRCT2 keeps r.json"}},
        {"r.json", {"Same object name as A.DAT: OpenRCT2 keeps this one"}}}},
      {"objects without identifier or DAT name clash with nothing",
       {{"a.json", JsonFormat, "", ""}, {"b.json", JsonFormat, "", ""}, {"C.DAT", DatFormat, "C", ""}},
       false,
       {}},
      {"rows of subfolders clash only when the folder's tree was scanned",
       {{"a/x.json", JsonFormat, "RIDE", "x.ride"}, {"b/x.json", JsonFormat, "", "x.ride"},
        {"RIDE.DAT", DatFormat, "RIDE", ""}},
       false,
       {}},
      {"a scanned tree is one index, its files named by their paths below it",
       {{"a/x.json", JsonFormat, "RIDE", "x.ride"}, {"b/x.json", JsonFormat, "", "x.ride"},
        {"RIDE.DAT", DatFormat, "RIDE", ""}},
       true,
       {{"a/x.json", {std::string("Same identifier as b/x.json") + kUnpredictable,
                      "Same object name as RIDE.DAT: OpenRCT2 keeps this one"}},
        {"b/x.json", {std::string("Same identifier as a/x.json") + kUnpredictable}},
        {"RIDE.DAT", {"Same object name as a/x.json: OpenRCT2 keeps a/x.json"}}}},
  };
  for (const ConflictCase& c : kCases) {
    // With its separator, as a tree on this system may be given.
    const std::vector<std::string> trees = c.tree ? std::vector<std::string>{"/top/"} : std::vector<std::string>{};
    EXPECT_EQ(Conflicts(c.rows, trees), c.expected) << c.what;
    // Whatever order the rows come in.
    std::vector<RowRecipe> reversed(c.rows.rbegin(), c.rows.rend());
    EXPECT_EQ(Conflicts(reversed, trees), c.expected) << c.what << " (rows reversed)";
  }
}

TEST(NameClashesTest, ClashKeysNameWhatARowIsKnownBy) {
  struct Case {
    RowRecipe row;
    size_t keys;
  };
  const Case kCases[] = {
      {{"A.DAT", DatFormat, "A", ""}, 1},          // its name
      {{"a.json", JsonFormat, "", "x.a"}, 1},      // its identifier
      {{"a.json", JsonFormat, "A", "x.a"}, 2},     // both
      {{"a.parkobj", ParkObjFormat, "", ""}, 0},   // nothing to be known by
  };
  for (const Case& c : kCases) EXPECT_EQ(ClashKeysOf(RowOf(c.row, 0)).size(), c.keys) << c.row.path;
  // A DAT file and an object of one DAT name share that key.
  const std::vector<std::string> dat = ClashKeysOf(RowOf({"A.DAT", DatFormat, "A", ""}, 0));
  const std::vector<std::string> object = ClashKeysOf(RowOf({"a.json", JsonFormat, "A", "x.a"}, 0));
  EXPECT_NE(std::find(object.begin(), object.end(), dat[0]), object.end());
}

TEST(NameClashesTest, ShowsPathsBelowATreeWhereFileNamesAreAmbiguous) {
  const std::vector<RowRecipe> recipes = {
      {"X.DAT", DatFormat, "X", ""},          {"sub/x.dat", DatFormat, "Y", ""},
      {"sub/deep/Z.DAT", DatFormat, "Z", ""}, {"sub/ONLY.DAT", DatFormat, "O", ""},
  };
  std::vector<ObjectEntry> rows;
  for (const RowRecipe& recipe : recipes) rows.push_back(RowOf(recipe, 0));
  rows.push_back(rows[2]);  // the same file twice is not ambiguous
  ObjectEntry elsewhere = RowOf({"X.DAT", DatFormat, "X", ""}, 0);
  std::snprintf(elsewhere.path, sizeof elsewhere.path, "/other/X.DAT");
  rows.push_back(elsewhere);
  std::vector<const ObjectEntry*> given;
  for (const ObjectEntry& row : rows) given.push_back(&row);
  EXPECT_EQ(ShownFileNames(given, std::vector<std::string>{"/top/"}),
            (std::vector<std::string>{"X.DAT", "sub/x.dat", "Z.DAT", "ONLY.DAT", "Z.DAT", "X.DAT"}));
  EXPECT_EQ(ShownFileNames(given, {}),
            (std::vector<std::string>{"X.DAT", "x.dat", "Z.DAT", "ONLY.DAT", "Z.DAT", "X.DAT"}))
      << "without a tree every file shows its name";
}

}  // namespace
