// The Park Objects dialog as a dropped park opens it over the main window: what it shows,
// its flags, a header click, and its button writing into the scanned folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "qt/Artwork.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"
#include "qt/ParkObjectsDlg.h"
#include "qt/ParkObjectsModel.h"
#include "qt/PathLabel.h"
#include "qt/RestoreWindowRect.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// Opens the modal dialog that a dropped park brings up and checks it while the drop call is still
// running. Because that call blocks until the dialog closes, the tests hand their checks to
// WhileOpen, which queues them for the dialog's own event loop and clicks Close afterwards. Files
// are written before the drop, and a folder scan has to end before an object can count as present.
// What outlasts the dialog, such as an extracted file, is checked once WhileOpen has returned.
class ParkObjectsDlgTest : public MainDlgFixture {
protected:
  // Drops `file` and runs `check` on the dialog it opens, then closes that.
  void WhileOpen(const std::string& file, const std::function<void(CParkObjectsDlg&)>& check) {
    bool opened = false;
    // Queued before the drop, since AddDroppedFile below does not return while the dialog is open.
    // The zero delay lets it fire as soon as the dialog's event loop runs.
    QTimer::singleShot(0, dialog.get(), [&] {
      auto* shown = qobject_cast<CParkObjectsDlg*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves only this lambda. `opened` then stays false, so the last
      // expectation of WhileOpen fails as well.
      ASSERT_NE(shown, nullptr) << "no Park Objects dialog";
      opened = true;
      check(*shown);
      // Reached even when an ASSERT inside `check` fails, because that returns from `check` alone.
      // Without this click the modal loop would go on and the drop would never return.
      shown->CloseButton()->click();
    });
    EXPECT_TRUE(dialog->AddDroppedFile(file.c_str()));
    EXPECT_TRUE(opened);
  }
  static QString Cell(CParkObjectsDlg& shown, int row, int column) {
    return shown.Model()->index(row, column).data().toString();
  }
};

TEST_F(ParkObjectsDlgTest, ShowsTheNeedsWithFlagsSortsAndExtracts) {
  TempFolder folder;
  // HERE goes into the folder and CARRIED only into the park, while GONE, the third object listed
  // below, gets no file: one row each for present, packed and missing.
  const std::vector<uint8_t> here = KitObjectFile("HERE", 1), carried = KitObjectFile("CARRIED", 2);
  WriteFileBytes(folder / "HERE.DAT", here);
  const std::string park = folder / "kit.sc6";
  WriteFileBytes(park, BuildKitScenario(here, carried));

  // Before any scan the button waits for one, and says so.
  CloseParkObjectsAt(SettingsRect{});
  // Filled from the first dialog and compared in the second, to show that the position carries
  // over from one to the next.
  SettingsRect firstAt;
  WhileOpen(park, [&](CParkObjectsDlg& shown) {
    firstAt = WindowRectOf(&shown);
    EXPECT_EQ(shown.windowTitle(), "Park Objects");
    // The park does carry a packed object, but without a checked folder there is nowhere to write
    // it.
    EXPECT_FALSE(shown.ExtractButton()->isEnabled());
    EXPECT_EQ(shown.ExtractHint()->text(), "Check your ObjData folder first, then drop the file again: its objects go there.");
    EXPECT_EQ(shown.FolderValue()->path(), "no folder: none has been checked yet, so nothing counts as present");
  });

  StartScanOf(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  WhileOpen(park, [&](CParkObjectsDlg& shown) {
    EXPECT_EQ(WindowRectOf(&shown), firstAt) << "where it closed last";
    QTreeView* list = shown.NeedList();
    EXPECT_FALSE(list->isColumnHidden(NeedOpenRct2Column)) << "OpenRCT2 opens scenarios too";
    EXPECT_FALSE(list->isColumnHidden(NeedDetailsColumn));
    // The counts add up: 1 present + 1 packed + 0 other versions + 1 missing = 3. Only the missing
    // object counts as keeping the park from loading.
    EXPECT_EQ(shown.SummaryValue()->text(),
              "1 object keeps this park from loading in OpenRCT2; 3 objects: 1 present, 1 packed, 0 other versions, "
              "1 missing");
    // An ASSERT, because the loops below read rows 0 to 2.
    ASSERT_EQ(shown.Model()->rowCount(), 3);
    // The list opens sorted by status: missing first, then packed, then present.
    const char* names[] = {"GONE", "CARRIED", "HERE"};
    const int flags[] = {kMissingFlag, kPackedFlag, kPresentFlag};
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(Cell(shown, row, NeedNameColumn), names[row]);
      const QVariant icon = shown.Model()->index(row, NeedStatusColumn).data(Qt::DecorationRole);
      // Compared as images, because QPixmap offers no comparison of contents.
      EXPECT_EQ(icon.value<QPixmap>().toImage(), FlagIcon(flags[row]).toImage()) << row;
    }
    EXPECT_EQ(Cell(shown, 2, NeedFileColumn), "HERE.DAT");
    const char* inOpenRct2[] = {"Not found: keeps it from loading", "Packed copy, installed", "Folder: HERE.DAT"};
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(shown, row, NeedOpenRct2Column), inOpenRct2[row]) << row;
    EXPECT_EQ(list->header()->sortIndicatorSection(), NeedStatusColumn);

    // A header click sorts by names.
    emit list->header()->sectionClicked(NeedNameColumn);
    // By name the order is CARRIED, GONE, HERE, so the top row changes from GONE to CARRIED. Row 0
    // is read again after the extraction and relies on this order.
    EXPECT_EQ(Cell(shown, 0, NeedNameColumn), "CARRIED");
    EXPECT_EQ(list->header()->sortIndicatorSection(), NeedNameColumn);

    // The button writes the packed object; the rows follow the scan that comes after.
    ASSERT_TRUE(shown.ExtractButton()->isEnabled());
    shown.ExtractButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Extract Packed Objects");
    EXPECT_FALSE(shown.ExtractButton()->isEnabled()) << "while the folder is checked again";
    // This wait runs inside the dialog's modal loop, so the open dialog sees the new scan end.
    ASSERT_TRUE(WaitForScanEnd(*dialog));
    EXPECT_TRUE(shown.ExtractButton()->isEnabled());
    // CARRIED has moved from packed to present: 1 + 1 = 2 present and 0 packed. GONE is still
    // missing and still keeps the park from loading.
    EXPECT_EQ(shown.SummaryValue()->text(),
              "1 object keeps this park from loading in OpenRCT2; 3 objects: 2 present, 0 packed, 0 other versions, "
              "1 missing");
    EXPECT_EQ(Cell(shown, 0, NeedFileColumn), "CARRIED.DAT");
  });
  EXPECT_EQ(ReadFileBytes(folder / "CARRIED.DAT"), carried);
  // HERE.DAT and CARRIED.DAT: the main window's own list has taken in the extracted file too.
  EXPECT_EQ(dialog->Model()->Count(), 2);
}

// An OpenRCT2 park: what keeps it from loading in OpenRCT2 comes first, in the summary and
// at the top of the list, and each row says where OpenRCT2 gets the object from.
TEST_F(ParkObjectsDlgTest, OpenRct2ParksShowWhereOpenRct2GetsEachObject) {
  TempFolder folder;
  const std::vector<uint8_t> here = KitObjectFile("HERE", 1);
  WriteFileBytes(folder / "HERE.DAT", here);
  const std::string park = folder / "kit.park";
  WriteFileBytes(park, BuildKitOpenRct2Park(here));
  StartScanOf(folder.Path());
  ASSERT_TRUE(WaitForScanEnd(*dialog));
  WhileOpen(park, [&](CParkObjectsDlg& shown) {
    // Here 1 present + 1 missing + 2 OpenRCT2 objects = 4, and those that come with OpenRCT2 have
    // a count of their own instead of adding to the missing ones.
    EXPECT_EQ(shown.SummaryValue()->text(),
              "1 object keeps this park from loading in OpenRCT2; 4 objects: 1 present, 0 packed, 0 other versions, "
              "1 missing, 2 OpenRCT2 objects");
    // The scenario in the test above opens sorted by status; this kind of park opens sorted by
    // where OpenRCT2 gets the object.
    EXPECT_EQ(shown.NeedList()->header()->sortIndicatorSection(), NeedOpenRct2Column);
    ASSERT_EQ(shown.Model()->rowCount(), 4);
    const std::vector<std::vector<QString>> rows = {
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
    EXPECT_EQ(Cell(shown, 2, NeedDetailsColumn), "Comes with OpenRCT2 as toontowner.scenery_small.ttrfwd01");
  });
}

}  // namespace
