#pragma once
// The Park Objects dialog's rules, whatever toolkit draws it. A saved game, scenario,
// track design or OpenRCT2 park dropped onto the main window shows what it needs against
// the listed objects of the folder last scanned: one row per distinct need with its
// status, icon and texts, sorted by a column; what the file is; and a button that writes
// the objects the file carries into that folder and checks the folder again.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/ObjectRows.h"
#include "app/WindowSizing.h"
#include "park/MatchNeeds.h"
#include "park/ParkFile.h"

namespace quarvel {

class UserPrompts;

enum ParkObjectsColumn : int {
  NeedStatusColumn = 0,  // the flag and the status text
  NeedNameColumn,
  NeedTypeColumn,
  NeedSourceColumn,
  NeedFileColumn,
  NeedOpenRct2Column,  // what OpenRCT2 does, beginning with where it gets the object from
  NeedDetailsColumn,
};
constexpr int kParkObjectsColumnCount = 7;
extern const ObjectColumnInfo kParkObjectsColumns[kParkObjectsColumnCount];

// The flag a row shows, an index into the object list's four flags: red for missing,
// yellow for another version, green for present or brought by OpenRCT2, and the red and
// green one for packed (not in the folder, but carried in the file).
constexpr int kMissingFlag = 0, kOtherVersionFlag = 1, kPresentFlag = 2, kPackedFlag = 3;
int NeedFlag(NeedStatus status);

struct ParkObjectRow {
  size_t need = 0;  // the index in the file's needs, the order the file names them in
  NeedStatus status = NeedStatus::Missing;
  int flag = kMissingFlag;
  std::array<std::string, kParkObjectsColumnCount> cells;  // UTF-8
};

// The dialog's own area when it first opens in a run, in pixels (never less than its
// least size), and where it was when it last closed: kept while the program runs, and
// not in the settings file, whose keys stay the four it has always had.
constexpr WindowSize kParkObjectsOpeningSize{1100, 600};
const SettingsRect& ParkObjectsStoredRect();
void CloseParkObjectsAt(const SettingsRect& rect);

// What the dialog asks of the main window.
class ParkObjectsHost {
public:
  virtual ~ParkObjectsHost() = default;
  // The folder of the last scan (the system's 8-bit text, as ScanSession::ScannedFolder);
  // empty when none has run.
  virtual std::string ScannedFolder() const = 0;
  virtual bool IsScanning() const = 0;
  // The object list's rows.
  virtual ObjectRows& ListedRows() = 0;
  // Checks the scanned folder again (its rows replace the list's). True when it started.
  virtual bool RescanFolder() = 0;
};

// What the flow tells the dialog that shows it.
class ParkObjectsView {
public:
  virtual ~ParkObjectsView() = default;
  // The rows, their order, the texts or the button changed: show them again.
  virtual void ShowMatches() = 0;
};

class ParkObjectsFlow {
public:
  // `path` is the file's path (the system's 8-bit text), `park` what was read from it.
  // Matches at once against the host's rows of the scanned folder.
  ParkObjectsFlow(std::string path, ParkFile park, ParkObjectsHost& host, UserPrompts& prompts);
  ~ParkObjectsFlow();
  ParkObjectsFlow(const ParkObjectsFlow&) = delete;
  ParkObjectsFlow& operator=(const ParkObjectsFlow&) = delete;

  void SetView(ParkObjectsView* view) { view_ = view; }
  const ParkFile& Park() const { return park_; }

  // The dialog's caption: "Park Objects".
  static const char* Caption();
  // What the dialog says about the file, UTF-8.
  std::string PathText() const;      // the full path
  std::string KindText() const;      // "Scenario (SC6): Extreme Heights", "OpenRCT2 park (format 57, zstd)"
  std::string PackedText() const;    // the objects it carries: "none", "117 (114 .DAT files, 3 OpenRCT2 object files)"
  std::string ChecksumText() const;  // "valid", "wrong: ..." (ChecksumResultText)
  // The problems found while reading, joined by " / "; "" for none.
  std::string ProblemsText() const;
  // What the needs were matched against: "the 2,118 objects listed from /x/ObjData";
  // before any scan "no folder: none has been checked yet, so nothing counts as
  // present"; while the folder is checked again "/x/ObjData, being checked again".
  std::string FolderText() const;
  // What keeps the file from loading in OpenRCT2, then the needs by status (NeedCountsText).
  std::string SummaryText() const;
  // What the In OpenRCT2 column means: kOpenRct2Difference.
  std::string OpenRct2Note() const;

  // The columns shown: all of them, for every kind of file (OpenRCT2 opens SV6, SC6 and
  // TD6 files too).
  bool ShowsColumn(int column) const;
  int RowCount() const { return int(rows_.size()); }
  // The row at a place of the current order; null outside the rows.
  const ParkObjectRow* RowAt(int row) const;

  // Sorting: at first ascending by the status column (missing first, then other
  // versions, packed, present, OpenRCT2's own), for an OpenRCT2 park by the OpenRCT2
  // column (not found first, then another object loaded, the packed copy installed, the
  // file loaded, its own footpaths, not needed, brought by OpenRCT2; ties by status).
  // Ties keep the file's order. The type column sorts by type number, the others by
  // their texts as the object list compares them. A header click sorts by that column,
  // the same column again the other way round.
  void SortByColumn(int column);
  int SortColumn() const { return sortColumn_; }
  SortArrow ArrowOf(int column) const;

  // The button: "&Extract Packed Objects". It is enabled when the file carries a .DAT
  // object, a folder has been scanned and no scan runs. ExtractHint says why it is not
  // ("" when it is), first of all that no folder has been checked yet.
  static const char* ExtractButtonText();
  bool CanExtract() const;
  std::string ExtractHint() const;
  // Writes the packed objects into the scanned folder (ExtractPackedObjects: nothing is
  // overwritten), tells the outcome of each in one message (caption "Extract Packed
  // Objects", an error icon when one failed), and, when something was written, checks
  // the folder again; the rows follow when that scan has ended (OnScanDone).
  void Extract();

  // The main window's scan has ended: the needs are matched against its rows again.
  void OnScanDone();

private:
  void Match();
  void Sort();

  std::string path_;
  ParkFile park_;
  ParkObjectsHost& host_;
  UserPrompts& prompts_;
  ParkObjectsView* view_ = nullptr;

  std::string folder_;             // the folder matched against
  std::vector<ObjectEntry> rowsOfFolder_;  // copies of its rows that bear a name the file names
  std::unique_ptr<FolderObjects> objects_;
  std::vector<NeedMatch> matches_;
  std::vector<ParkObjectRow> rows_;
  size_t listedInFolder_ = 0;
  bool waitingForScan_ = false;
  int sortColumn_ = NeedStatusColumn;
  bool sortDescending_ = false;
};

}  // namespace quarvel
