// The Park Objects dialog's rules without a window: its rows for every status, their
// texts, flags and order, what it says about the file and the folder, and the button
// that writes out the packed objects, with every outcome it reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "OpsTestSupport.h"
#include "app/ParkObjectsFlow.h"
#include "app/ScanSession.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/SmallObjects.h"
#include "park/ParkTexts.h"
#include "platform/ErrorText.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
using Cells = std::vector<std::string>;

// The main window as the flow sees it: the rows of a folder, "scanned" again at once.
class FakeHost final : public ParkObjectsHost {
public:
  std::string ScannedFolder() const override { return folder; }
  bool IsScanning() const override { return scanning; }
  ObjectRows& ListedRows() override { return rows; }
  bool RescanFolder() override {
    ++rescans;
    Scan();
    return true;
  }
  void Scan() {
    rows.Clear();
    for (const ObjectEntry& entry : CoreRows(folder)) rows.Append(entry);
  }

  std::string folder;
  bool scanning = false;
  int rescans = 0;
  ObjectRows rows;
};

class ShownCount final : public ParkObjectsView {
public:
  void ShowMatches() override { ++shown; }
  int shown = 0;
};

Bytes Damaged(Bytes file, size_t at, uint8_t value) {
  file[at] = value;
  return file;
}

ParkFile Read(const Bytes& bytes, const char* name) {
  const ParkRead read = ReadParkBytes(bytes, name);
  EXPECT_TRUE(read.Ok()) << read.message;
  return read.park;
}

// Every row's cells from the status column to the details, in the order shown.
std::vector<Cells> Shown(const ParkObjectsFlow& flow, std::vector<int> columns = {}) {
  if (columns.empty())
    for (int column = 0; column < kParkObjectsColumnCount; ++column)
      if (flow.ShowsColumn(column)) columns.push_back(column);
  std::vector<Cells> rows;
  for (int row = 0; row < flow.RowCount(); ++row) {
    Cells cells;
    for (int column : columns) cells.push_back(flow.RowAt(row)->cells[size_t(column)]);
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::string> Names(const ParkObjectsFlow& flow) {
  std::vector<std::string> names;
  for (int row = 0; row < flow.RowCount(); ++row) names.push_back(flow.RowAt(row)->cells[NeedNameColumn]);
  return names;
}

class ParkObjectsFlowTest : public testing::Test {
protected:
  void SetUp() override {
    host.folder = temp.Path().string();
    here = KitObjectFile("HERE", 1);
    WriteFileBytes(temp.Path() / "HERE.DAT", here);
    WriteFileBytes(temp.Path() / "OTHER.DAT", KitObjectFile("OTHER", 3));
    WriteFileBytes(temp.Path() / "GONEWALL.DAT", KitObjectFile("GONE", 6, 0x03));
    host.Scan();
    // A file dropped from elsewhere is listed, but is not in the folder.
    fs::create_directories(temp.Path() / "elsewhere");
    const Bytes far = KitObjectFile("FAR", 7);
    WriteFileBytes(temp.Path() / "elsewhere" / "FAR.DAT", far);
    for (const ObjectEntry& entry : CoreRows(temp.Path() / "elsewhere")) host.rows.Append(entry);

    carried = KitObjectFile("CARRIED", 2);
    badCrc = Damaged(KitObjectFile("BADCRC", 8), 12, 0x5A);  // its checksum wrong: the game refuses it
    SavedGameParts recipe;
    recipe.packed = {carried, badCrc};
    recipe.listSlots[0] = MakeKitEntry(0x00000080, "4X4", 0x11111111);   // RCT2, in the catalogue
    recipe.listSlots[1] = MakeKitEntry(0x00000085, "NOSUCH", 0);         // RCT2, not in the catalogue
    recipe.listSlots[2] = MakeKitEntry(0x00000025, "1920PATH", 0);       // Time Twister
    recipe.listSlots[128] = EntryOfObjectFile(here);
    recipe.listSlots[129] = EntryOfObjectFile(KitObjectFile("OTHER", 4));
    recipe.listSlots[130] = EntryOfObjectFile(KitObjectFile("GONE", 5));
    recipe.listSlots[131] = EntryOfObjectFile(carried);
    recipe.listSlots[132] = EntryOfObjectFile(badCrc);
    recipe.listSlots[133] = EntryOfObjectFile(far);
    savedGame = Read(BuildSavedGame(recipe), "kit.sv6");
  }

  TempFolder temp{"quarvel-parkflow-"};
  FakeHost host;
  ScriptedPrompts prompts;
  Bytes here, carried, badCrc;
  ParkFile savedGame;
};

TEST_F(ParkObjectsFlowTest, EveryStatusHasItsRowTextsAndFlag) {
  ParkObjectsFlow flow("/parks/kit.sv6", savedGame, host, prompts);
  EXPECT_STREQ(ParkObjectsFlow::Caption(), "Park Objects");
  EXPECT_EQ(flow.PathText(), "/parks/kit.sv6");
  EXPECT_EQ(flow.KindText(), "Saved game (SV6)");
  EXPECT_EQ(flow.PackedText(), "2");
  EXPECT_EQ(flow.ChecksumText(), "valid");
  EXPECT_EQ(flow.FolderText(), "the 3 objects listed from " + temp.Path().string());
  // What keeps OpenRCT2 from loading it comes first: NOSUCH and FAR, which it finds nowhere.
  EXPECT_EQ(flow.SummaryText(),
            "2 objects keep this park from loading in OpenRCT2; 9 objects: 1 present, 1 packed, 1 other version, "
            "6 missing");
  EXPECT_EQ(flow.OpenRct2Note(), kOpenRct2Difference);
  EXPECT_TRUE(flow.ShowsColumn(NeedOpenRct2Column));  // OpenRCT2 opens saved games too

  // Missing first, then other versions, packed and present; ties in the file's order.
  const std::vector<Cells> expected = {
      {"Missing", "4X4", "Ride/Shop", "RCT2", "", "OpenRCT2 brings it", "Comes with RCT2"},
      {"Missing", "NOSUCH", "Paths", "RCT2", "", "Not found: keeps it from loading",
       "Comes with RCT2 (not in the catalogue)"},
      {"Missing", "1920PATH", "Paths", "Time Twister", "", "OpenRCT2 uses its own footpaths", "Comes with Time Twister"},
      {"Missing", "GONE", "Small Scenery", "custom", "", "Folder: GONEWALL.DAT, another object",
       "Not in the folder; GONEWALL.DAT has its name but is of type Walls"},
      {"Missing", "BADCRC", "Small Scenery", "custom", "", "Packed copy, installed",
       "Not in the folder; the file carries a damaged copy that the game cannot install"},
      {"Missing", "FAR", "Small Scenery", "custom", "", "Not found: keeps it from loading", "Not in the folder"},
      {"Other version", "OTHER", "Small Scenery", "custom", "OTHER.DAT", "Folder: OTHER.DAT, another object",
       "The folder holds another version: the game does not take it for this one"},
      {"Packed", "CARRIED", "Small Scenery", "custom", "", "Packed copy, installed", "Not in the folder; the file carries it"},
      {"Present", "HERE", "Small Scenery", "custom", "HERE.DAT", "Folder: HERE.DAT", ""},
  };
  EXPECT_EQ(Shown(flow), expected);
  const int flags[] = {kMissingFlag, kMissingFlag, kMissingFlag, kMissingFlag, kMissingFlag,
                       kMissingFlag, kOtherVersionFlag, kPackedFlag, kPresentFlag};
  for (int row = 0; row < flow.RowCount(); ++row) EXPECT_EQ(flow.RowAt(row)->flag, flags[row]) << row;
  EXPECT_EQ(flow.RowAt(0)->need, 0u);
  EXPECT_EQ(flow.RowAt(8)->need, 3u);
  EXPECT_EQ(flow.RowAt(-1), nullptr);
  EXPECT_EQ(flow.RowAt(9), nullptr);
  EXPECT_EQ(flow.SortColumn(), NeedStatusColumn);
  EXPECT_EQ(flow.ArrowOf(NeedStatusColumn), SortArrow::Up);
  EXPECT_TRUE(flow.CanExtract());
  EXPECT_EQ(flow.ExtractHint(), "");
}

// After a scan with subfolders the folder's objects are those of its whole tree, as
// OpenRCT2 indexes it; a DAT need is matched against DAT files only.
TEST_F(ParkObjectsFlowTest, AScanWithSubfoldersMatchesTheWholeTree) {
  host.rows.SetScannedTree(host.folder);
  ObjectEntry object{};
  std::snprintf(object.path, sizeof object.path, "%s", (temp.Path() / "gone.json").string().c_str());
  object.format = JsonFormat;
  object.type = 1;
  object.source = Custom;
  std::memcpy(object.name, "GONE    ", 8);  // its originalId's DAT name
  std::snprintf(object.identifier, sizeof object.identifier, "x.scenery_small.gone");
  host.rows.Append(object);

  ParkObjectsFlow flow("/parks/kit.sv6", savedGame, host, prompts);
  EXPECT_EQ(flow.FolderText(), "the 5 objects listed from " + temp.Path().string());
  std::map<std::string, std::string> status;
  for (const Cells& cells : Shown(flow, {NeedNameColumn, NeedStatusColumn})) status[cells[0]] = cells[1];
  EXPECT_EQ(status["FAR"], "Present") << "a file of a subfolder is in the tree";
  EXPECT_EQ(status["GONE"], "Missing") << "an OpenRCT2 object is not taken for a DAT file";
}

// An object folder below the checked folder meets an OpenRCT2 park's need after a scan with
// subfolders, named by its folder; a scan of the folder alone does not take it in.
TEST_F(ParkObjectsFlowTest, AnObjectFolderBelowMeetsANeedAfterAScanWithSubfolders) {
  ObjectEntry object{};
  std::snprintf(object.path, sizeof object.path, "%s",
                (temp.Path() / "custom" / "kit.ride.deep" / "object.json").string().c_str());
  object.format = JsonFormat;
  object.status = Ok;
  std::snprintf(object.identifier, sizeof object.identifier, "kit.ride.deep");
  std::snprintf(object.version, sizeof object.version, "1.0.0");
  host.rows.Append(object);
  OpenRct2ParkSpec recipe;
  recipe.lists = {{0, {KitParkItem{KitParkItem::Json, {}, "kit.ride.deep", ""}}}};
  const ParkFile park = Read(BuildOpenRct2Park(recipe), "kit.park");

  const Cells flat = Shown(ParkObjectsFlow("kit.park", park, host, prompts), {NeedStatusColumn, NeedFileColumn}).at(0);
  EXPECT_EQ(flat, (Cells{"Missing", ""}));
  host.rows.SetScannedTree(host.folder);
  const ParkObjectsFlow flow("kit.park", park, host, prompts);
  ASSERT_EQ(flow.RowCount(), 1);
  EXPECT_EQ(Shown(flow, {NeedStatusColumn, NeedNameColumn, NeedFileColumn, NeedOpenRct2Column}).at(0),
            (Cells{"Present", "kit.ride.deep", "kit.ride.deep/object.json", "Folder: kit.ride.deep/object.json"}));
}

TEST_F(ParkObjectsFlowTest, HeaderClicksSortByTheirColumnBothWays) {
  ParkObjectsFlow flow("kit.sv6", savedGame, host, prompts);
  ShownCount view;
  flow.SetView(&view);
  flow.SortByColumn(NeedNameColumn);
  const std::vector<std::string> byName = {"1920PATH", "4X4", "BADCRC", "CARRIED", "FAR", "GONE", "HERE", "NOSUCH", "OTHER"};
  EXPECT_EQ(Names(flow), byName);
  EXPECT_EQ(flow.ArrowOf(NeedNameColumn), SortArrow::Up);
  EXPECT_EQ(flow.ArrowOf(NeedStatusColumn), SortArrow::None);
  flow.SortByColumn(NeedNameColumn);
  EXPECT_EQ(Names(flow), std::vector<std::string>(byName.rbegin(), byName.rend()));
  EXPECT_EQ(flow.ArrowOf(NeedNameColumn), SortArrow::Down);
  // Types by their number, ties in the file's order.
  flow.SortByColumn(NeedTypeColumn);
  EXPECT_EQ(Names(flow),
            (std::vector<std::string>{"4X4", "HERE", "OTHER", "GONE", "CARRIED", "BADCRC", "FAR", "NOSUCH", "1920PATH"}));
  flow.SortByColumn(NeedFileColumn);
  EXPECT_EQ(Names(flow).back(), "OTHER");
  // What OpenRCT2 does: what it finds nowhere first, what it brings itself last.
  flow.SortByColumn(NeedOpenRct2Column);
  EXPECT_EQ(Names(flow),
            (std::vector<std::string>{"NOSUCH", "FAR", "GONE", "OTHER", "BADCRC", "CARRIED", "HERE", "1920PATH", "4X4"}));
  flow.SortByColumn(kParkObjectsColumnCount);  // no such column: nothing happens
  EXPECT_EQ(flow.SortColumn(), NeedOpenRct2Column);
  EXPECT_EQ(view.shown, 5);
}

// The button on copies: written, written under a free name, skipped as already there, not
// written (damaged), and then the folder is checked again and the rows follow it.
TEST_F(ParkObjectsFlowTest, ExtractWritesTellsEachOutcomeAndChecksTheFolderAgain) {
  const Bytes fresh = KitObjectFile("NEW", 4);
  const Bytes clash = KitObjectFile("CLASH", 5);
  WriteFileBytes(temp.Path() / "CLASH.DAT", KitObjectFile("CLASH", 9));  // another CLASH
  host.Scan();
  const Bytes broken = Damaged(KitObjectFile("BROKEN", 6), 21, 0x80);  // does not decode
  SavedGameParts recipe;
  recipe.packed = {here, fresh, clash, broken};
  for (size_t i = 0; i < recipe.packed.size(); ++i) recipe.listSlots[128 + i] = EntryOfObjectFile(recipe.packed[i]);
  ParkObjectsFlow flow("kit.sv6", Read(BuildSavedGame(recipe), "kit.sv6"), host, prompts);
  ShownCount view;
  flow.SetView(&view);
  EXPECT_EQ(Shown(flow, {NeedStatusColumn, NeedNameColumn}),
            (std::vector<Cells>{{"Missing", "BROKEN"}, {"Packed", "NEW"}, {"Packed", "CLASH"}, {"Present", "HERE"}}));

  flow.Extract();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Extract Packed Objects");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(prompts.messages[0].text, "Into " + temp.Path().string() +
                                          ": 2 written, 1 skipped, 1 not written, 0 failed.\n\n"
                                          "BROKEN: not written, the copy carried does not decode\n"
                                          "CLASH: written as CLASI.DAT, a free name (CLASH.DAT is taken)\n"
                                          "HERE: skipped, HERE.DAT is the same object\n"
                                          "NEW: written as NEW.DAT");
  EXPECT_EQ(ReadFileBytes(temp.Path() / "NEW.DAT"), fresh);
  EXPECT_EQ(ReadFileBytes(temp.Path() / "CLASI.DAT"), clash);
  EXPECT_EQ(ReadFileBytes(temp.Path() / "CLASH.DAT"), KitObjectFile("CLASH", 9)) << "never replaced";
  EXPECT_FALSE(fs::exists(temp.Path() / "BROKEN.DAT"));

  // Written: the folder is checked again; until that scan ends the button waits.
  EXPECT_EQ(host.rescans, 1);
  EXPECT_EQ(flow.FolderText(), temp.Path().string() + ", being checked again");
  EXPECT_FALSE(flow.CanExtract());
  EXPECT_EQ(flow.ExtractHint(), "The folder is being checked.");
  host.scanning = true;
  flow.OnScanDone();  // the end of another scan while this one runs changes nothing
  EXPECT_FALSE(flow.CanExtract());
  host.scanning = false;
  flow.OnScanDone();
  EXPECT_TRUE(flow.CanExtract());
  EXPECT_EQ(Shown(flow, {NeedStatusColumn, NeedNameColumn, NeedFileColumn}),
            (std::vector<Cells>{{"Missing", "BROKEN", ""},
                                {"Present", "HERE", "HERE.DAT"},
                                {"Present", "NEW", "NEW.DAT"},
                                {"Present", "CLASH", "CLASI.DAT"}}));
  EXPECT_EQ(view.shown, 2);

  // Again: nothing to write, so no new check.
  flow.Extract();
  EXPECT_EQ(host.rescans, 1);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].text,
            "Into " + temp.Path().string() + ": 0 written, 3 skipped, 1 not written, 0 failed.\n\n"
            "BROKEN: not written, the copy carried does not decode\n"
            "HERE: skipped, HERE.DAT is the same object\n"
            "NEW: skipped, NEW.DAT is the same object\n"
            "CLASH: skipped, CLASI.DAT is the same object");

  // A folder that is gone: the system's reason, with the error icon, and nothing to check.
  host.folder = (temp.Path() / "gone").string();
  host.rows.Clear();
  ParkObjectsFlow lost("kit.sv6", Read(BuildSavedGame(recipe), "kit.sv6"), host, prompts);
  lost.Extract();
  ASSERT_EQ(prompts.messages.size(), 3u);
  EXPECT_EQ(prompts.messages[2].icon, MessageIcon::Error);
  EXPECT_NE(prompts.messages[2].text.find(": 0 written, 0 skipped, 1 not written, 3 failed.\n\nHERE: failed, cannot create HERE.DAT: " +
                                          SystemErrorMessage(kErrorNoSuchPath) + "\n"),
            std::string::npos)
      << prompts.messages[2].text;
  EXPECT_EQ(host.rescans, 1);
}

TEST_F(ParkObjectsFlowTest, LongOutcomeListsAreCut) {
  SavedGameParts recipe;
  for (int i = 0; i < 25; ++i) recipe.packed.push_back(KitObjectFile("OBJ" + std::to_string(10 + i), uint32_t(i)));
  ParkObjectsFlow flow("kit.sv6", Read(BuildSavedGame(recipe), "kit.sv6"), host, prompts);
  flow.Extract();
  ASSERT_EQ(prompts.messages.size(), 1u);
  const std::string& text = prompts.messages[0].text;
  EXPECT_NE(text.find("\nOBJ29: written as OBJ29.DAT\n... and 5 more"), std::string::npos) << text;
  EXPECT_EQ(text.find("OBJ30:"), std::string::npos);
}

TEST_F(ParkObjectsFlowTest, WithoutAScanNothingCountsAsPresent) {
  host.folder.clear();
  ParkObjectsFlow flow("kit.sv6", savedGame, host, prompts);
  EXPECT_EQ(flow.FolderText(), "no folder: none has been checked yet, so nothing counts as present");
  EXPECT_EQ(flow.SummaryText(),
            "5 objects keep this park from loading in OpenRCT2; 9 objects: 0 present, 1 packed, 0 other versions, "
            "8 missing");
  EXPECT_FALSE(flow.CanExtract());
  EXPECT_EQ(flow.ExtractHint(), "Check your ObjData folder first, then drop the file again: its objects go there.");
  flow.Extract();
  EXPECT_TRUE(prompts.messages.empty()) << "the button does nothing";

  SavedGameParts empty;
  empty.listSlots[0] = MakeKitEntry(0x00000080, "4X4", 0);
  ParkObjectsFlow bare("kit.sv6", Read(BuildSavedGame(empty), "kit.sv6"), host, prompts);
  EXPECT_EQ(bare.PackedText(), "none");
  EXPECT_EQ(bare.ExtractHint(), "Check your ObjData folder first, then drop the file again.");
  host.folder = temp.Path().string();
  ParkObjectsFlow scanned("kit.sv6", Read(BuildSavedGame(empty), "kit.sv6"), host, prompts);
  EXPECT_EQ(scanned.ExtractHint(), "The file carries no objects.");
}

// An OpenRCT2 park: what OpenRCT2 makes of each need, its own objects by identifier, and
// the order it opens in (what keeps OpenRCT2 from loading it first).
TEST_F(ParkObjectsFlowTest, OpenRct2ParksSayWhatOpenRct2Does) {
  const Bytes loads = KitObjectFile("LOADS", 11);
  const Bytes packedDat = KitObjectFile("PACKD", 12);
  WriteFileBytes(temp.Path() / "LOADS.DAT", loads);
  WriteFileBytes(temp.Path() / "OTHERV.DAT", KitObjectFile("OTHERV", 13));
  WriteFileBytes(temp.Path() / "CARRIER.DAT", KitObjectFile("CARRIER", 15));
  host.Scan();
  // OpenRCT2 object files of the folder as their check describes them: one of an identifier
  // the park names (another version), one carrying a DAT name, one of another identifier.
  const auto openRct2Row = [&](const char* file, const char* identifier, const char* version, const char* name) {
    ObjectEntry row{};
    std::snprintf(row.path, sizeof row.path, "%s", (temp.Path() / file).string().c_str());
    row.format = ParkObjFormat;
    row.status = Ok;
    std::snprintf(row.identifier, sizeof row.identifier, "%s", identifier);
    std::snprintf(row.version, sizeof row.version, "%s", version);
    std::snprintf(row.name, sizeof row.name, "%s", name);
    host.rows.Append(row);
  };
  openRct2Row("train.parkobj", "kit.ride.folder_train", "1.1.0", "");
  openRct2Row("carrier.parkobj", "kit.scenery.carrier", "1.0.0", "CARRIER ");
  openRct2Row("unrelated.parkobj", "kit.ride.unrelated", "1.0.0", "UNRELATE");
  const auto dat = [](const KitEntry& entry) { return KitParkItem{KitParkItem::Dat, entry, "", ""}; };
  OpenRct2ParkSpec recipe;
  recipe.lists = {
      {0, {dat(MakeKitEntry(0x00000080, "4X4", 0)), dat(EntryOfObjectFile(loads)),
           dat(EntryOfObjectFile(KitObjectFile("OTHERV", 14))), dat(MakeKitEntry(0x00000001, "NOPE", 7)),
           dat(EntryOfObjectFile(packedDat)), dat(MakeKitEntry(0x0000000A, "SCENTXT", 8)),
           KitParkItem{KitParkItem::Json, {}, "kit.ride.train", ""},
           KitParkItem{KitParkItem::Json, {}, "kit.ride.folder_train", "1.0.0"},
           dat(EntryOfObjectFile(KitObjectFile("CARRIER", 15))), dat(MakeKitEntry(0x00000001, "TTRFWD01", 9))}},
      {15, {KitParkItem{KitParkItem::Json, {}, "rct2.footpath_surface.ash", "1.0"}}},
  };
  recipe.packed = {{true, {}, "", packedDat}, {false, {}, "kit.ride.train", Bytes{1, 2, 3}}};
  ParkObjectsFlow flow("kit.park", Read(BuildOpenRct2Park(recipe), "kit.park"), host, prompts);
  EXPECT_EQ(flow.KindText(), "OpenRCT2 park (format 60, zstd)");
  EXPECT_EQ(flow.PackedText(), "2 (1 .DAT file, 1 OpenRCT2 object file)");
  EXPECT_EQ(flow.OpenRct2Note(), kOpenRct2Difference);
  EXPECT_TRUE(flow.ShowsColumn(NeedOpenRct2Column));
  EXPECT_EQ(flow.SortColumn(), NeedOpenRct2Column);
  EXPECT_EQ(flow.SummaryText(),
            "1 object keeps this park from loading in OpenRCT2; 11 objects: 3 present, 2 packed, 1 other version, "
            "1 missing, 4 OpenRCT2 objects");
  const std::vector<Cells> expected = {
      {"Missing", "NOPE", "Small Scenery", "custom", "", "Not found: keeps it from loading",
       "Not in the folder, and not one of OpenRCT2's own objects"},
      {"Other version", "OTHERV", "Small Scenery", "custom", "OTHERV.DAT", "Folder: OTHERV.DAT, another object",
       "The folder holds another version: the game does not take it for this one"},
      {"Packed", "PACKD", "Small Scenery", "custom", "", "Packed copy, installed", "Not in the folder; the file carries it"},
      {"Packed", "kit.ride.train", "Ride/Shop", "custom", "", "Packed copy, installed",
       "Not in the folder; the file carries it as an OpenRCT2 object file"},
      {"Present", "LOADS", "Small Scenery", "custom", "LOADS.DAT", "Folder: LOADS.DAT", ""},
      // The version differs: information only.
      {"Present", "kit.ride.folder_train", "Ride/Shop", "custom", "train.parkobj", "Folder: train.parkobj",
       "Version 1.0.0; OpenRCT2 takes its version 1.1.0 all the same"},
      // The OpenRCT2 object file that carries the name beats the .DAT file of it.
      {"Present", "CARRIER", "Small Scenery", "custom", "carrier.parkobj", "Folder: carrier.parkobj",
       "An OpenRCT2 object file that carries its name (kit.scenery.carrier)"},
      {"OpenRCT2", "SCENTXT", "Scenario Text", "custom", "", "Not needed", "OpenRCT2 does without it"},
      {"OpenRCT2", "4X4", "Ride/Shop", "RCT2", "", "OpenRCT2 brings it", "Comes with OpenRCT2 as rct2.ride.4x4"},
      // A custom entry of an object OpenRCT2 adopted.
      {"OpenRCT2", "TTRFWD01", "Small Scenery", "custom", "", "OpenRCT2 brings it",
       "Comes with OpenRCT2 as toontowner.scenery_small.ttrfwd01"},
      {"OpenRCT2", "rct2.footpath_surface.ash", "Footpath Surface", "OpenRCT2", "", "OpenRCT2 brings it",
       "Comes with OpenRCT2, version 1.0"},
  };
  EXPECT_EQ(Shown(flow), expected);
  EXPECT_EQ(flow.RowAt(3)->flag, kPackedFlag) << "OpenRCT2 installs the copy the park carries";
  EXPECT_EQ(flow.RowAt(10)->flag, kPresentFlag) << "OpenRCT2's own objects are there";

  // The OpenRCT2 object file is not written; the .DAT is.
  flow.Extract();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].text.find("1 written, 0 skipped, 1 not written, 0 failed.\n\n"
                                          "kit.ride.train: not written, an OpenRCT2 object file (OpenRCT2 installs it "
                                          "itself)\nPACKD: written as PACKD.DAT"),
            std::string::npos)
      << prompts.messages[0].text;
}

}  // namespace
