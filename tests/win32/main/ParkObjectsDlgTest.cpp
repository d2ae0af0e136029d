// Park Objects as a dropped park opens it over the main window: its texts, the needs with
// their flags in the flow's order, a header click both ways, the button that writes the
// packed objects into the scanned folder, and the place it keeps for the next opening.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Win32TestSupport.h"
#include "app/ParkObjectsFlow.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "res/win32/DialogIds.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogResize.h"
#include "win32/DialogText.h"

namespace fs = std::filesystem;

namespace {

class ParkObjectsDlgTest : public MainDlgFixture {
protected:
  void SetUp() override {
    MainDlgFixture::SetUp();
    savedRect_ = ParkObjectsStoredRect();
    here_ = KitObjectFile("HERE", 1);
    carried_ = KitObjectFile("CARRIED", 2);
    WriteFileBytes(folder_ / "HERE.DAT", here_);
    park_ = folder_ / "kit.sc6";
    WriteFileBytes(park_, BuildKitScenario(here_, carried_));
  }
  void TearDown() override {
    CloseParkObjectsAt(savedRect_);
    MainDlgFixture::TearDown();
  }

  // Drops `park` (this test's scenario unless told) and runs `check` on the dialog it opens, then closes that with Close.
  void WhileOpen(const std::function<void(HWND)>& check, std::string park = {}) {
    if (park.empty()) park = park_;
    EXPECT_TRUE(WhileModal([&] { dialog->AddDroppedFile(PathText(park).c_str()); }, [&](HWND shown) {
      check(shown);
      EndModal(shown, IDOK);
    }, AfterDrive::LeftToClose)) << "no Park Objects dialog";
  }

  static HWND List(HWND shown) { return GetDlgItem(shown, IDC_PARK_LIST); }
  static std::string Cell(HWND shown, int row, int column) {
    wchar_t text[256] = {};
    ListView_GetItemText(List(shown), row, column, text, int(std::size(text)));
    return Utf8FromWide(text);
  }
  static int Image(HWND shown, int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return ListView_GetItem(List(shown), &item) ? item.iImage : -2;
  }
  static std::vector<std::string> Names(HWND shown) {
    std::vector<std::string> names;
    for (int row = 0; row < ListView_GetItemCount(List(shown)); ++row) names.push_back(Cell(shown, row, NeedNameColumn));
    return names;
  }
  static HWND Header(HWND shown) { return ListView_GetHeader(List(shown)); }
  static void ClickHeader(HWND shown, int column) {
    RECT r{};
    SendMessageW(Header(shown), HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(Header(shown), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Header(shown), WM_LBUTTONUP, 0, at);
  }
  static int Arrow(HWND shown, int column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(Header(shown), HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }

  TempFolder folder_;
  std::vector<uint8_t> here_, carried_;
  std::string park_;

private:
  SettingsRect savedRect_;
};

TEST_F(ParkObjectsDlgTest, BeforeAnyScanTheButtonWaitsForOneAndSaysSo) {
  CloseParkObjectsAt(SettingsRect{});
  WhileOpen([&](HWND shown) {
    EXPECT_EQ(TextOf(shown), "Park Objects");
    EXPECT_EQ(GetWindow(shown, GW_OWNER), dialog->Window()) << "modal over the main window";
    EXPECT_FALSE(IsWindowEnabled(dialog->Window()));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(shown, IDC_PARK_EXTRACT)));
    EXPECT_EQ(ItemText(shown, IDC_PARK_EXTRACT), "&Extract Packed Objects");
    EXPECT_EQ(ItemText(shown, IDC_PARK_HINT),
              "Check your ObjData folder first, then drop the file again: its objects go there.");
    EXPECT_EQ(ItemText(shown, IDC_PARK_KIND), "Scenario (SC6): Kit Scenario");
    EXPECT_EQ(ItemText(shown, IDC_PARK_PACKED), "1");
    EXPECT_EQ(ItemText(shown, IDC_PARK_CHECKSUM), "valid");
    EXPECT_EQ(ItemText(shown, IDC_PARK_SUMMARY),
              "2 objects keep this park from loading in OpenRCT2; 3 objects: 0 present, 1 packed, 0 other versions, "
              "2 missing");
    // The folder line is shortened to its room only where it does not fit.
    const std::string folder = ItemText(shown, IDC_PARK_FOLDER);
    EXPECT_TRUE(folder == "no folder: none has been checked yet, so nothing counts as present" ||
                folder.find("...") != std::string::npos) << folder;
    // Nothing to say about problems: that line is hidden. What OpenRCT2 does is said for every file.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(shown, IDC_PARK_PROBLEMS)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(shown, IDC_PARK_NOTE)));
    EXPECT_EQ(GetFocus(), GetDlgItem(shown, IDOK)) << "Close has the focus";
    // The opening size, the window's own area.
    const SettingsRect area = WindowRectOf(shown);
    EXPECT_EQ(area.right - area.left, kParkObjectsOpeningSize.width);
    EXPECT_EQ(area.bottom - area.top, kParkObjectsOpeningSize.height);
  });
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ParkObjectsDlgTest, ListsTheNeedsSortsByAHeaderAndExtractsIntoTheScannedFolder) {
  Scan(folder_.Path());
  ASSERT_EQ(RowCount(), 1);
  SettingsRect closedAt;
  WhileOpen([&](HWND shown) {
    const ParkObjectsFlow* flow = dialog->Controller().OpenParkFlow();
    ASSERT_NE(flow, nullptr);
    HWND list = List(shown);
    // Every column, OpenRCT2's too: it opens scenarios as well.
    ASSERT_EQ(SendMessageW(Header(shown), HDM_GETITEMCOUNT, 0, 0), kParkObjectsColumnCount);
    ASSERT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(ItemText(shown, IDC_PARK_SUMMARY),
              "1 object keeps this park from loading in OpenRCT2; 3 objects: 1 present, 1 packed, 0 other versions, "
              "1 missing");

    // Missing first, then packed, then present, with their flags; every cell as the flow has it.
    struct Expected {
      const char* name;
      const char* status;
      int flag;
      const char* inOpenRct2;
    };
    const Expected expected[] = {{"GONE", "Missing", kMissingFlag, "Not found: keeps it from loading"},
                                 {"CARRIED", "Packed", kPackedFlag, "Packed copy, installed"},
                                 {"HERE", "Present", kPresentFlag, "Folder: HERE.DAT"}};
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(Cell(shown, row, NeedNameColumn), expected[row].name) << row;
      EXPECT_EQ(Cell(shown, row, NeedStatusColumn), expected[row].status) << row;
      EXPECT_EQ(Cell(shown, row, NeedOpenRct2Column), expected[row].inOpenRct2) << row;
      EXPECT_EQ(Image(shown, row), expected[row].flag) << row;
      for (int column = 0; column < kParkObjectsColumnCount; ++column)
        EXPECT_EQ(Cell(shown, row, column), flow->RowAt(row)->cells[size_t(column)]) << row << ' ' << column;
    }
    EXPECT_EQ(Cell(shown, 2, NeedFileColumn), "HERE.DAT");
    EXPECT_EQ(Arrow(shown, NeedStatusColumn), HDF_SORTUP);

    // A header click sorts by that column; the same one again the other way round.
    ClickHeader(shown, NeedNameColumn);
    EXPECT_EQ(Names(shown), (std::vector<std::string>{"CARRIED", "GONE", "HERE"}));
    EXPECT_EQ(Arrow(shown, NeedNameColumn), HDF_SORTUP);
    EXPECT_EQ(Arrow(shown, NeedStatusColumn), 0);
    ClickHeader(shown, NeedNameColumn);
    EXPECT_EQ(Names(shown), (std::vector<std::string>{"HERE", "GONE", "CARRIED"}));
    EXPECT_EQ(Arrow(shown, NeedNameColumn), HDF_SORTDOWN);

    // The button writes the packed object and checks the folder again; the rows follow
    // once that scan has ended, the dialog still open.
    HWND extract = GetDlgItem(shown, IDC_PARK_EXTRACT);
    ASSERT_TRUE(IsWindowEnabled(extract));
    EXPECT_EQ(ItemText(shown, IDC_PARK_HINT), "");
    SendMessageW(shown, WM_COMMAND, MAKEWPARAM(IDC_PARK_EXTRACT, BN_CLICKED), LPARAM(extract));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Extract Packed Objects");
    EXPECT_FALSE(IsWindowEnabled(extract)) << "while the folder is checked again";
    EXPECT_EQ(ItemText(shown, IDC_PARK_HINT), "The folder is being checked.");
    ASSERT_TRUE(PumpUntil(dialog.get(), [&] { return !dialog->IsScanning(); }));
    Pump();
    EXPECT_TRUE(IsWindowEnabled(extract));
    EXPECT_EQ(ItemText(shown, IDC_PARK_SUMMARY),
              "1 object keeps this park from loading in OpenRCT2; 3 objects: 2 present, 0 packed, 0 other versions, "
              "1 missing");
    EXPECT_EQ(Names(shown), (std::vector<std::string>{"HERE", "GONE", "CARRIED"})) << "in the order chosen";
    EXPECT_EQ(Cell(shown, 2, NeedStatusColumn), "Present");
    EXPECT_EQ(Cell(shown, 2, NeedFileColumn), "CARRIED.DAT");
    EXPECT_EQ(Image(shown, 2), kPresentFlag);

    // The list and the buttons follow the window's size.
    const RECT listBefore = ChildRect(list), closeBefore = ChildRect(GetDlgItem(shown, IDOK));
    RECT frame{};
    GetWindowRect(shown, &frame);
    SetWindowPos(shown, nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER);
    const RECT listAfter = ChildRect(list), closeAfter = ChildRect(GetDlgItem(shown, IDOK));
    EXPECT_EQ(listAfter.right - listBefore.right, 40);
    EXPECT_EQ(listAfter.bottom - listBefore.bottom, 30);
    EXPECT_EQ(closeAfter.left - closeBefore.left, 40);
    EXPECT_EQ(closeAfter.top - closeBefore.top, 30);
    closedAt = WindowRectOf(shown);
  });
  EXPECT_EQ(ReadFileBytes(folder_ / "CARRIED.DAT"), carried_);
  EXPECT_EQ(RowCount(), 2) << "the main list took the scan's rows";
  EXPECT_EQ(ParkObjectsStoredRect(), closedAt) << "Close keeps the place";

  // The next opening takes that place back.
  SettingsRect reopenedAt;
  WhileOpen([&](HWND shown) { reopenedAt = WindowRectOf(shown); });
  EXPECT_EQ(reopenedAt, closedAt);
}

TEST_F(ParkObjectsDlgTest, LinesWithNothingToSayGiveTheirRoomToTheList) {
  // A wrong checksum is a problem to tell; every file has the note on OpenRCT2 and its column.
  SavedGameParts wrongSum;
  wrongSum.packed = {carried_};
  wrongSum.listSlots[0] = EntryOfObjectFile(carried_);
  wrongSum.checksum = 12345;
  WriteFileBytes(folder_ / "wrong.sv6", BuildSavedGame(wrongSum));
  OpenRct2ParkSpec openRct2;
  openRct2.lists = {{0, {KitParkItem{KitParkItem::Dat, EntryOfObjectFile(here_), {}, {}}}}};
  WriteFileBytes(folder_ / "kit.park", BuildOpenRct2Park(openRct2));
  struct Case {
    const char* file;
    bool problems, note;
    int columns;
  };
  for (const Case& c : {Case{"kit.sc6", false, true, kParkObjectsColumnCount},
                        Case{"wrong.sv6", true, true, kParkObjectsColumnCount},
                        Case{"kit.park", false, true, kParkObjectsColumnCount}}) {
    SCOPED_TRACE(c.file);
    WhileOpen([&](HWND shown) {
      const ParkObjectsFlow* flow = dialog->Controller().OpenParkFlow();
      ASSERT_NE(flow, nullptr);
      EXPECT_EQ(IsWindowVisible(GetDlgItem(shown, IDC_PARK_PROBLEMS)) != FALSE, c.problems);
      EXPECT_EQ(IsWindowVisible(GetDlgItem(shown, IDC_PARK_PROBLEMS_LABEL)) != FALSE, c.problems);
      EXPECT_EQ(IsWindowVisible(GetDlgItem(shown, IDC_PARK_NOTE)) != FALSE, c.note);
      if (c.problems) {
        EXPECT_EQ(ItemText(shown, IDC_PARK_PROBLEMS), flow->ProblemsText());
      }
      if (c.note) {
        EXPECT_EQ(ItemText(shown, IDC_PARK_NOTE), flow->OpenRct2Note());
      }
      EXPECT_EQ(SendMessageW(Header(shown), HDM_GETITEMCOUNT, 0, 0), c.columns);
      // No shown control lies over another, and the list starts under the last line shown.
      std::vector<RECT> shownRects;
      for (HWND child = GetWindow(shown, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[32] = {};
        GetClassNameW(child, kind, int(std::size(kind)));
        if (!IsWindowVisible(child) || _wcsicmp(kind, L"ScrollBar") == 0) continue;  // the size grip
        shownRects.push_back(ChildRect(child));
      }
      for (size_t a = 0; a < shownRects.size(); ++a)
        for (size_t b = a + 1; b < shownRects.size(); ++b) {
          RECT both{};
          EXPECT_FALSE(IntersectRect(&both, &shownRects[a], &shownRects[b])) << shownRects[a] << " " << shownRects[b];
        }
      const RECT last = ChildRect(GetDlgItem(shown, c.note ? IDC_PARK_NOTE : IDC_PARK_SUMMARY));
      const RECT list = ChildRect(List(shown));
      EXPECT_GE(list.top, last.bottom);
      EXPECT_LT(list.top - last.bottom, last.bottom - last.top) << "less than a line between them";
    }, folder_ / (std::string(c.file)));
  }
}

// An OpenRCT2 park: what keeps it from loading in OpenRCT2 comes first, in the summary and
// at the top of the list, and each row says where OpenRCT2 gets the object from.
TEST_F(ParkObjectsDlgTest, OpenRct2ParksShowWhereOpenRct2GetsEachObject) {
  Scan(folder_.Path());
  WriteFileBytes(folder_ / "needs.park", BuildKitOpenRct2Park(here_));
  WhileOpen([&](HWND shown) {
    EXPECT_EQ(ItemText(shown, IDC_PARK_SUMMARY),
              "1 object keeps this park from loading in OpenRCT2; 4 objects: 1 present, 0 packed, 0 other versions, "
              "1 missing, 2 OpenRCT2 objects");
    EXPECT_EQ(Arrow(shown, NeedOpenRct2Column), HDF_SORTUP);
    ASSERT_EQ(ListView_GetItemCount(List(shown)), 4);
    const std::vector<std::vector<std::string>> rows = {
        {"Missing", "NOWHERE", "Not found: keeps it from loading"},
        {"Present", "HERE", "Folder: HERE.DAT"},
        {"OpenRCT2", "TTRFWD01", "OpenRCT2 brings it"},
        {"OpenRCT2", "rct2.footpath_surface.ash", "OpenRCT2 brings it"},
    };
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Cell(shown, row, NeedStatusColumn), rows[size_t(row)][0]);
      EXPECT_EQ(Cell(shown, row, NeedNameColumn), rows[size_t(row)][1]);
      EXPECT_EQ(Cell(shown, row, NeedOpenRct2Column), rows[size_t(row)][2]);
    }
    EXPECT_EQ(Image(shown, 0), kMissingFlag);
    EXPECT_EQ(Image(shown, 2), kPresentFlag);
    EXPECT_EQ(Cell(shown, 2, NeedDetailsColumn), "Comes with OpenRCT2 as toontowner.scenery_small.ttrfwd01");
  }, folder_ / std::string("needs.park"));
}

}  // namespace
