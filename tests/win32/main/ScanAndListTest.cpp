// The Check command, the scan worker's results on their way through posted messages, and
// the object list the control shows: texts, flags, sorting, fitting.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "Win32TestSupport.h"
#include "app/AppSettings.h"
#include "app/ScanSession.h"
#include "app/ScanWorker.h"
#include "kit/ListEntries.h"
#include "kit/ListTexts.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/SampleFolder.h"
#include "objfile/Md5.h"
#include "res/win32/MainIds.h"
#include "win32/DialogText.h"

namespace fs = std::filesystem;

namespace {

// These three widen the kit's UTF-8 expectations, so that they compare directly with the wide text
// that the list control gives back.
std::wstring ExpectedSource(int32_t source) { return WideFromUtf8(ExpectedSourceText(source)); }
std::wstring ExpectedType(uint32_t type) { return WideFromUtf8(ExpectedTypeText(type)); }
std::wstring Grouped(uint32_t value) { return WideFromUtf8(GroupedDigits(value)); }

// An object text as Windows-1252, byte by byte.
std::wstring Windows1252(const char* bytes, size_t size) {
  // Code page 1252 maps each byte to one UTF-16 unit, so a buffer of `size` units is enough. The
  // explicit length also keeps trailing spaces: an eight-byte name yields eight characters, with
  // or without a terminator behind it.
  std::wstring out(size, L'\0');
  const int length = MultiByteToWideChar(1252, 0, bytes, int(size), out.data(), int(size));
  // The call returns 0 for an empty input as well as on failure, so an entry without details comes
  // out as an empty string.
  out.resize(size_t(length > 0 ? length : 0));
  return out;
}

// Fixture for the tests below: it reads what the list, its header and the status line really hold,
// through window messages, and compares that with rows computed apart from the window.
class ScanAndListTest : public MainDlgFixture {
protected:
  // Compares in order and byte for byte, so bytes behind a text's terminator and any padding count
  // too: expected entries have to be filled exactly as the scan fills them. A failed ASSERT leaves
  // this helper, not the test that called it.
  void ExpectSameRows(const std::vector<ObjectEntry>& expected) {
    const std::vector<ObjectEntry> listed = ListedRows();
    ASSERT_EQ(listed.size(), expected.size());
    ASSERT_EQ(RowCount(), int(expected.size())) << "the control shows every row";
    for (size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(std::memcmp(&listed[i], &expected[i], sizeof(ObjectEntry)), 0)
          << "row " << i << ": " << listed[i].path << " against " << expected[i].path;
    }
  }
  std::wstring StatusText() {
    HWND status = dialog->StatusLine();
    // The low word is the text's length and the high word its drawing style, so the latter must be
    // cut off. The length leaves out the terminator, hence the extra unit below, trimmed again at
    // the end.
    const LRESULT length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0));
    std::wstring text(size_t(length) + 1, L'\0');
    SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
  }
  // The `::` is needed: inside the class the plain name finds this one-argument member and hides
  // the free function.
  int TextWidth(const std::wstring& text) { return ::TextWidth(dialog->ObjectList(), text); }
  HWND Header() { return ListView_GetHeader(dialog->ObjectList()); }
  RECT HeaderItem(int column) {
    RECT rect{};
    SendMessageW(Header(), HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // A click on a column header, as the mouse makes it.
  void ClickHeader(int column) {
    const RECT r = HeaderItem(column);
    // The middle of the item keeps clear of the dividers, where a press would start resizing. An
    // item from 100 to 180 is pressed at 140.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(Header(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Header(), WM_LBUTTONUP, 0, at);
    Pump();
  }
  // Gives HDF_SORTUP, HDF_SORTDOWN or 0 for no arrow; the mask drops the alignment and content
  // bits that share the format field.
  int Arrow(int column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(Header(), HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }
};

TEST_F(ScanAndListTest, CheckOfTheSampleFolderListsTheCoreRowsWithTheirTextsAndFlags) {
  TempFolder folder;
  const std::vector<SampleExpectation> written = WriteSampleFolder(folder.Path());
  std::vector<ObjectEntry> expected = CoreRows(folder.Path());
  ASSERT_FALSE(expected.empty());
  // What clashes with what is known from writing the sample, so the list returned there is needed
  // to complete the core's rows.
  AddSampleClashes(expected, written);

  StartScanOf(folder.Path());
  EXPECT_EQ(dialog->ScanGeneration(), 1);
  // No messages have been pumped by the test since the start. The end of a scan arrives as a
  // message, so these checks hold even if the worker has already finished.
  EXPECT_TRUE(dialog->IsScanning());
  EXPECT_FALSE(IsWindowEnabled(dialog->CheckButton())) << "Check is off while the scan runs";
  ASSERT_TRUE(WaitForScanEnd());
  EXPECT_TRUE(IsWindowEnabled(dialog->CheckButton()));
  EXPECT_TRUE(prompts.messages.empty());
  ExpectSameRows(expected);

  bool seen[3] = {};
  uint32_t flags[3] = {};
  for (int row = 0; row < int(expected.size()); ++row) {
    const ObjectEntry& e = expected[size_t(row)];
    const std::string where = std::string("row of ") + e.path;
    // The first column carries the flag as an image and has no text.
    EXPECT_EQ(Cell(row, 0), L"") << where;
    EXPECT_EQ(Cell(row, 1), ExpectedSource(e.source)) << where;
    EXPECT_EQ(Cell(row, 2), fs::path(e.path).filename().wstring()) << where;
    // The name is a fixed field of eight bytes, compared with its padding spaces; the details are
    // cut at their terminator, or at the field's end if there is none.
    EXPECT_EQ(Cell(row, 3), Windows1252(e.name, 8)) << where;
    EXPECT_EQ(Cell(row, 4), ExpectedType(e.type)) << where;
    EXPECT_EQ(Cell(row, 5), Grouped(e.decodedSize)) << where;
    EXPECT_EQ(Cell(row, 6), WideFromUtf8(Md5Text(e.md5).data())) << where;
    EXPECT_EQ(Cell(row, 7), Windows1252(e.details, strnlen(e.details, sizeof e.details))) << where;
    EXPECT_EQ(ImageOf(row), e.status) << where;
    // The status indexes two arrays of three, so a value outside 0 to 2 must not get that far. The
    // image check above still covers such a row.
    if (e.status >= 0 && e.status < 3) {
      seen[e.status] = true;
      ++flags[e.status];
    }
  }
  EXPECT_TRUE(seen[Error] && seen[Warning] && seen[Ok]) << "the sample shows every flag";
  // The status line counts the flags the rows show, name clash warnings included.
  const ScanCounts shown{dialog->Controller().Scan().Counts().checked, uint32_t(expected.size()), flags[Ok],
                         flags[Warning], flags[Error]};
  EXPECT_GT(shown.checked, shown.listed) << "the sample holds files that are not listed";
  EXPECT_EQ(StatusText(), WideFromUtf8(ScanStatusText(shown)));
  StartScanOf(folder.Path());
  // Read before any result of the new scan is pumped, so the progress text still stands at 0.
  EXPECT_EQ(StatusText(), WideFromUtf8(ScanProgressText(0))) << "a new scan says it is checking";
  ASSERT_TRUE(WaitForScanEnd());
  EXPECT_EQ(StatusText(), WideFromUtf8(ScanStatusText(shown)));

  // The end of the scan fitted the columns to their widest cells.
  for (int column = 1; column < 7; ++column) {
    for (int row = 0; row < int(expected.size()); ++row) {
      EXPECT_GE(ListView_GetColumnWidth(dialog->ObjectList(), column), TextWidth(Cell(row, column)))
          << "column " << column << ", row " << row;
    }
  }
  EXPECT_GE(ListView_GetColumnWidth(dialog->ObjectList(), 0), 24) << "the flag fits";
  // The same widths as the list's own fitting gives (which measures every row here).
  for (int column = 0; column < 7; ++column) {
    // The width has to be read first, because the automatic sizing on the next line overwrites it.
    const int fitted = ListView_GetColumnWidth(dialog->ObjectList(), column);
    ListView_SetColumnWidth(dialog->ObjectList(), column, LVSCW_AUTOSIZE);
    EXPECT_EQ(fitted, ListView_GetColumnWidth(dialog->ObjectList(), column)) << "column " << column;
  }
}

TEST_F(ScanAndListTest, NameClashWarningsShowInTheirRowsAndTheRowsAreRedrawnWhenTheyChange) {
  TempFolder folder;
  const std::vector<ClashExpectation> clashes = WriteClashFolder(folder.Path());
  Scan(folder.Path());
  ASSERT_EQ(RowCount(), int(clashes.size()));
  for (int row = 0; row < RowCount(); ++row) {
    // Rows are matched by index, so the kit has to list its expectations in the order in which the
    // control shows the files.
    const ClashExpectation& c = clashes[size_t(row)];
    EXPECT_EQ(Utf8FromWide(Cell(row, 2)), c.fileName);
    EXPECT_EQ(Utf8FromWide(Cell(row, 7)), c.warning) << c.fileName;
    EXPECT_EQ(ImageOf(row), c.warning.empty() ? Ok : Warning) << c.fileName;
  }

  // Removing COPY_B.DAT changes the warning of COPY_A.DAT, a row above it: that row is
  // drawn again, with its new text and flag.
  const int copyA = 2, copyB = 3;
  // The two row numbers rest on the order of the kit's folder; this stops the test before it
  // removes some other file.
  ASSERT_EQ(Utf8FromWide(Cell(copyB, 2)), "COPY_B.DAT");
  HWND list = dialog->ObjectList();
  // Paints whatever is pending. Selecting a row marks rows for drawing too, so the second call
  // below clears that as well. Without both, the region check at the end could pass on leftovers.
  UpdateWindow(list);
  ASSERT_TRUE(dialog->SelectObjectRow(copyB));
  UpdateWindow(list);
  // Sent, with no Pump() afterwards: pumping would paint the list and empty the update region
  // before it is looked at.
  SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(ID_OBJECT_REMOVE, 0), 0);
  EXPECT_EQ(Utf8FromWide(Cell(copyA, 7)), "Same object name as COPY_C.DAT");
  RECT rowRect{};
  // LVM_GETITEMRECT reads the wanted part of the item from `left` before it fills in the
  // rectangle.
  rowRect.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, WPARAM(copyA), reinterpret_cast<LPARAM>(&rowRect)));
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  // This just rules out a failed call, since an empty region passes here. The line below is the
  // real check, and it is met when some part of the row lies in the region.
  ASSERT_NE(GetUpdateRgn(list, update, FALSE), ERROR);
  EXPECT_TRUE(RectInRegion(update, &rowRect)) << "the changed row waits to be drawn again";
  ::DeleteObject(update);
}

TEST_F(ScanAndListTest, ObjectTextsAreWindows1252AndPathsKeepEveryLetter) {
  // Name and details bytes above 0x7F show as Windows-1252 has them, whatever the
  // machine's code page.
  dialog->AddObjectRow(ListEntry(1, 3, 1, "C:\\a\\QVODD.DAT", "QV\xE9\x80\x9C   ", 10, 1, "Caf\xE9 \x93x\x94"));
  Pump();
  // Byte E9 becomes U+00E9, 80 the euro sign U+20AC and 9C the ligature U+0153. The three padding
  // spaces stay.
  EXPECT_EQ(Cell(0, 3), L"QV\u00E9\u20AC\u0153   ");
  EXPECT_EQ(Cell(0, 7), L"Caf\u00E9 \u201Cx\u201D");

  // A folder whose name has letters of several scripts is checked and shown whole.
  TempFolder top;
  const fs::path folder = top.Path() / L"Obj\u00E9 \u4E2D\u0416";
  fs::create_directory(folder);
  WriteObjectFiles(folder, 2);
  const fs::path odd = folder / L"\u00C5\u4E2D.DAT";
  fs::copy_file(folder / "OBJ00000.DAT", odd);
  Scan(folder);
  EXPECT_TRUE(prompts.messages.empty());
  // Two generated files and the copy under the odd name. The search below leaves open in which row
  // the copy lands.
  ASSERT_EQ(RowCount(), 3);
  std::vector<std::wstring> files;
  for (int row = 0; row < 3; ++row) files.push_back(Cell(row, 2));
  EXPECT_NE(std::find(files.begin(), files.end(), odd.filename().wstring()), files.end());
  EXPECT_EQ(WindowTextWide(dialog->PathBox()), folder.wstring());
}

TEST_F(ScanAndListTest, ResultsAndEndOfAnOlderGenerationChangeNothing) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 3);
  Scan(folder.Path());
  ASSERT_EQ(RowCount(), 3);
  // A copy, since the row it comes from may go when the next scan starts.
  const ObjectEntry stray = ListedRows()[0];
  // Handed to the dialog at once, ahead of what the worker has posted.
  const auto deliver = [&](int32_t generation) {
    // Each delivery allocates its own entry and keeps no pointer to it, so the window's handler
    // has to take it over, also when it drops the row as outdated.
    SendMessageW(dialog->Window(), UWM_SCANRESULT, WPARAM(generation), reinterpret_cast<LPARAM>(new ObjectEntry(stray)));
  };
  deliver(0);
  EXPECT_EQ(RowCount(), 3) << "generation 0 was never a scan";

  // A second scan: a result and the end of the first one arrive while it runs.
  StartScanOf(folder.Path());
  ASSERT_EQ(dialog->ScanGeneration(), 2);
  deliver(1);
  // The end message carries its generation in LPARAM, while a result carries it in WPARAM.
  SendMessageW(dialog->Window(), UWM_SCANDONE, 0, 1);
  EXPECT_TRUE(dialog->IsScanning()) << "the end of generation 1 does not end generation 2";
  ASSERT_TRUE(WaitForScanEnd());
  // Had the stray entry been taken, there would be four rows here instead of three.
  ExpectSameRows(CoreRows(folder.Path()));
}

TEST_F(ScanAndListTest, SecondCheckDuringAScanOnlyBeepsAndABusyWindowLosesNoRows) {
  TempFolder folder;
  // More files than may be in flight: the worker waits for the window meanwhile.
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2 + 50);
  StartScanOf(folder.Path());
  ASSERT_TRUE(IsScanWorkerRunning());
  // Goes straight to the window, because the button itself is off during a scan and would not pass
  // on a click.
  SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(57665, BN_CLICKED), 0);
  EXPECT_EQ(prompts.beeps, 1);
  EXPECT_EQ(dialog->ScanGeneration(), 1);
  // The window thread does not look at its messages for a second.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // The wait pumps the messages again, which lets a worker held up at the in-flight limit go on to
  // the remaining files.
  ASSERT_TRUE(WaitForScanEnd());
  ExpectSameRows(CoreRows(folder.Path()));
  EXPECT_TRUE(IsWindowEnabled(dialog->CheckButton()));
}

TEST_F(ScanAndListTest, FolderWithoutObjectFilesKeepsTheListAndEmptyPathDisablesCheck) {
  TempFolder folder, empty;
  WriteObjectFiles(folder.Path(), 2);
  WriteFileBytes(empty / "readme.txt", std::vector<uint8_t>{'h', 'i'});
  Scan(folder.Path());

  StartScanOf(empty.Path());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No object (*.DAT) files found.");
  EXPECT_EQ(prompts.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(RowCount(), 2);
  // Still the generation of the first scan: without object files no new one begins, which is why
  // the old rows stay. The path is stored all the same.
  EXPECT_EQ(dialog->ScanGeneration(), 1);
  EXPECT_FALSE(dialog->IsScanning());
  EXPECT_EQ(std::string(AppSettings.ObjDataPath), PathText(empty.Path()));

  // Check follows the path box at idle time.
  SetWindowTextW(dialog->PathBox(), L"");
  Pump();
  EXPECT_FALSE(IsWindowEnabled(dialog->CheckButton()));
  // One letter is enough: the button's state does not depend on the folder being there.
  SetWindowTextW(dialog->PathBox(), L"C");
  Pump();
  EXPECT_TRUE(IsWindowEnabled(dialog->CheckButton()));
}

// The Subfolders box beside Check: it shows the remembered choice, a click is remembered
// and reaches the next Check, which then lists the files of the subfolders too.
TEST_F(ScanAndListTest, SubfoldersBoxIsRememberedAndTakesInTheSubfolders) {
  // The file lies two levels down with nothing in `sub` itself, so looking into direct subfolders
  // alone would not find it.
  TempFolder folder;
  fs::create_directories(folder.Path() / "sub" / "deeper");
  WriteObjectFiles(folder.Path() / "sub" / "deeper", 1);
  HWND box = dialog->SubfoldersBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetDlgCtrlID(box), IDC_SUBFOLDERS);
  EXPECT_EQ(WindowTextWide(box), L"&Subfolders");
  // Button types are numbers, not single bits, so the type is masked out and compared as a whole.
  EXPECT_EQ(GetWindowLongPtrW(box, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_AUTOCHECKBOX));
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "off on a first run";
  RECT check{}, own{};
  GetWindowRect(dialog->CheckButton(), &check);
  GetWindowRect(box, &own);
  EXPECT_EQ(own.top, check.top) << "beside Check";
  EXPECT_GE(own.left, check.right);
  EXPECT_EQ(GetNextDlgTabItem(dialog->Window(), dialog->CheckButton(), FALSE), box) << "after Check in tab order";

  StartScanOf(folder.Path());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, kObjectFilesOnlyBelow);
  EXPECT_EQ(dialog->ScanGeneration(), 0);

  // BM_CLICK acts like a mouse click: the automatic check box flips its mark and notifies its
  // parent. BM_SETCHECK would change the mark without that notice.
  SendMessageW(box, BM_CLICK, 0, 0);
  Pump();
  EXPECT_TRUE(AppSettings.Subfolders) << "remembered at once, saved with the settings";
  Scan(folder.Path());
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Cell(0, 2), L"OBJ00000.DAT");

  // A new window shows the remembered choice; a second click turns it off.
  Recreate();
  // The old handle belongs to the window that Recreate() replaced, so it has to be fetched again.
  box = dialog->SubfoldersBox();
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(box, BM_CLICK, 0, 0);
  Pump();
  EXPECT_FALSE(AppSettings.Subfolders);
}

TEST_F(ScanAndListTest, EnterInThePathBoxChecks) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), 2);
  SetWindowTextW(dialog->PathBox(), folder.Path().wstring().c_str());
  SetFocus(dialog->PathBox());
  Pump();
  // The last number is the key data of WM_KEYDOWN: repeat count 1 in the low word, scan code 1C of
  // Enter above it.
  MSG enter{dialog->PathBox(), WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {}};
  // Handed over directly, as a message loop would before dispatching; true means the key was used
  // up and must not be dispatched as well.
  EXPECT_TRUE(dialog->PreTranslateMessage(enter));
  ASSERT_TRUE(WaitForScanEnd());
  EXPECT_EQ(RowCount(), 2);
}

TEST_F(ScanAndListTest, HeaderClicksSortBothWaysWithTheArrow) {
  const ObjectEntry entries[] = {
      ListEntry(2, 3, 1, "C:\\b\\QVONE.DAT", "QVONE   ", 300, 3, ""),
      ListEntry(0, 0, 2, "C:\\a\\QVTWO.DAT", "qvtwo   ", 1000, 1, "Bad checksum."),
      ListEntry(1, 1, 0, "C:\\a\\QVTRI.DAT", "ABC     ", 20, 2, "Warning."),
  };
  for (const ObjectEntry& e : entries) dialog->AddObjectRow(e);
  Pump();
  ASSERT_EQ(RowCount(), 3);
  ASSERT_TRUE(dialog->SelectObjectRow(0));
  const auto sizes = [&] {
    std::vector<std::wstring> out;
    for (int i = 0; i < RowCount(); ++i) out.push_back(Cell(i, 5));
    return out;
  };

  ClickHeader(5);
  // Sorted as numbers: as text, "1,000" would come before "20".
  EXPECT_EQ(sizes(), (std::vector<std::wstring>{L"20", L"300", L"1,000"}));
  EXPECT_EQ(Arrow(5), HDF_SORTUP);
  // QVONE was selected in row 0, and its size of 300 now puts it in row 1.
  EXPECT_EQ(Cell(dialog->SelectedRow(), 2), L"QVONE.DAT") << "the selection goes with its row";
  ClickHeader(5);
  EXPECT_EQ(sizes(), (std::vector<std::wstring>{L"1,000", L"300", L"20"}));
  EXPECT_EQ(Arrow(5), HDF_SORTDOWN);
  ClickHeader(3);
  EXPECT_EQ(Arrow(5), 0) << "the arrow moves to the new column";
  EXPECT_EQ(Arrow(3), HDF_SORTUP);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"QVTRI.DAT", "QVONE.DAT", "QVTWO.DAT"}));
  ClickHeader(2);
  // Both files in C:\a come before the one in C:\b; by file name alone QVONE would lead.
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"QVTRI.DAT", "QVTWO.DAT", "QVONE.DAT"})) << "by full path";
  EXPECT_EQ(Cell(dialog->SelectedRow(), 2), L"QVONE.DAT");

  // A new row goes to the end; the arrow stays.
  dialog->AddObjectRow(ListEntry(2, 2, 3, "C:\\a\\QVFOUR.DAT", "QVFOUR  ", 5, 4, ""));
  Pump();
  // By path this file would belong at the top, so the arrow tells of the last sort and does not
  // promise that rows added since are in order.
  EXPECT_EQ(Cell(3, 2), L"QVFOUR.DAT");
  EXPECT_EQ(Arrow(2), HDF_SORTUP);
}

TEST_F(ScanAndListTest, DividerDoubleClickFitsTheColumn) {
  dialog->AddObjectRow(ListEntry(2, 3, 1, "C:\\a\\AVERYLONGFILENAMEINDEED.DAT", "QVONE   ", 300, 3, ""));
  Pump();
  // Made far too narrow first, so that the check below cannot pass on a width the column already
  // had.
  ListView_SetColumnWidth(dialog->ObjectList(), 2, 10);
  // Measured after the narrowing, because the divider to be double-clicked sits at the item's
  // right edge and has moved with it.
  const RECT file = HeaderItem(2);
  SendMessageW(Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(file.right, (file.top + file.bottom) / 2));
  Pump();
  EXPECT_GE(ListView_GetColumnWidth(dialog->ObjectList(), 2), TextWidth(L"AVERYLONGFILENAMEINDEED.DAT"));
}

TEST_F(ScanAndListTest, ClosingDuringAScanFreesTheRowsAndEndsTheWorker) {
  TempFolder folder;
  WriteObjectFiles(folder.Path(), ScanChannel::kMaxInFlight * 2);
  StartScanOf(folder.Path());
  // Closing must meet rows that are already listed, otherwise there would be nothing for it to
  // free.
  ASSERT_TRUE(PumpUntil(dialog.get(), [&] { return RowCount() > 0; }));
  dialog->CloseDialog(kIdCancel);
  EXPECT_EQ(dialog->Window(), nullptr);
  EXPECT_EQ(dialog->Controller().Rows().Count(), 0);
  EXPECT_TRUE(WaitForNoWorker());
  // Delivers whatever was still queued once the worker has ended; the count is then read a second
  // time to catch a late row.
  Pump();
  EXPECT_EQ(dialog->Controller().Rows().Count(), 0) << "no row arrives after closing";
}

}  // namespace
