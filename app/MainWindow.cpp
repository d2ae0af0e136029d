#include "app/MainWindow.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>

#include "app/ImageViewerFlow.h"
#include "app/ObjectCommands.h"
#include "app/UserPrompts.h"
#include "openrct2/ObjectFiles.h"
#include "platform/FolderSearch.h"
#include "platform/LocalText.h"
#include "platform/PathCompare.h"
#include "text/FormatText.h"
#include "text/Utility.h"

namespace quarvel {

const ContextMenuItem kContextMenu[7] = {
    {"View...", RowCommand::View},       {"Properties...", RowCommand::Properties},
    {"&Remove", RowCommand::Remove},     {nullptr, RowCommand::View},
    {"&Archive", RowCommand::Archive},   {"&Clone", RowCommand::Clone},
    {"Delete", RowCommand::Delete, "Del"},
};

const FileFilter& ParkFileFilter() {
  static const FileFilter filter{"Saved games, scenarios, track designs and parks",
                                 {"*.sv6", "*.sc6", "*.td6", "*.park"}};
  return filter;
}

std::string ScanProgressText(uint32_t listed) {
  if (listed == 0) return "Checking the folder...";
  return "Checking the folder: " + std::string(FormatUnsigned(listed)) + (listed == 1 ? " object" : " objects") +
         " listed so far...";
}

MainWindowController::MainWindowController(MainWindowView& view, UserPrompts& prompts, ScanMailbox& mailbox)
    : view_(view), prompts_(prompts), scan_(rows_, prompts, mailbox) {}

bool MainWindowController::StartScan() {
  const bool started = scan_.StartScan(view_.PathText(), VerifyOptionsOf(AppSettings));
  if (started) {
    view_.ShowScanStatus(ScanProgressText(0));
    progressShown_ = false;
  }
  UpdateCheck();
  return started;
}

void MainWindowController::Start(const StartArguments& start) {
  if (start.file.empty()) {
    CheckFolder(start.folder);
    return;
  }
  const std::string last = Utf8FromLocalText(
      std::string_view(AppSettings.ObjDataPath, strnlen(AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath)));
  if (CheckFolder(last)) {
    openAfterScan_ = start.file;
    return;
  }
  OpenParkFile(start.file.c_str());
}

bool MainWindowController::CheckFolder(const std::string& folder) {
  if (folder.empty()) return false;
  view_.SetPathText(folder);
  return StartScan();
}

void MainWindowController::UpdateCheck() { view_.EnableCheck(scan_.CheckEnabled(!view_.PathText().empty())); }

void MainWindowController::OnScanResult(int32_t generation, const ObjectEntry& entry) {
  scan_.OnResult(generation, entry);
  if (!scan_.IsScanning() || generation != scan_.Generation()) return;
  const auto now = clock_();
  if (progressShown_ && now - lastProgress_ < kScanProgressInterval) {
    // The rows that come meanwhile are counted when the interval is over.
    if (!progressScheduled_) {
      progressScheduled_ = true;
      view_.ScheduleProgress(std::chrono::ceil<std::chrono::milliseconds>(kScanProgressInterval - (now - lastProgress_)));
    }
    return;
  }
  progressShown_ = true;
  lastProgress_ = now;
  view_.ShowScanStatus(ScanProgressText(uint32_t(rows_.ListedCount())));
}

void MainWindowController::OnProgressDue() {
  progressScheduled_ = false;
  if (!scan_.IsScanning() || closed_) return;
  lastProgress_ = clock_();
  view_.ShowScanStatus(ScanProgressText(uint32_t(rows_.ListedCount())));
}

void MainWindowController::OnScanDone(int32_t generation, uint32_t checkedFiles) {
  if (!scan_.OnDone(generation, checkedFiles)) return;
  // The rows came in folder order; the header's arrow names the order they are to have.
  if (rows_.SortColumn() >= 0) {
    rows_.SortRows(rows_.SortColumn(), rows_.SortDescending());
    view_.ShowSortArrows();
  }
  view_.FitColumns();
  view_.ShowScanStatus(ScanStatusText(scan_.Counts()));
  UpdateCheck();
  if (!selectAfterScan_.empty()) {
    const std::string path = std::move(selectAfterScan_);
    selectAfterScan_.clear();
    for (int row = 0; row < rows_.Count(); ++row) {
      if (SameFilePath(rows_.EntryAt(row)->path, path.c_str())) {
        view_.SelectRow(row);
        break;
      }
    }
  }
  if (parkFlow_ != nullptr) parkFlow_->OnScanDone();
  if (!openAfterScan_.empty()) {
    const std::string file = std::move(openAfterScan_);
    openAfterScan_.clear();
    OpenParkFile(file.c_str());
  }
}

ObjectEntry* MainWindowController::GetSelectedObject() {
  rows_.CommitPending();
  const int row = view_.SelectedRow();
  if (row < 0) {
    ShowNotice(prompts_, "No object selected.");
    return nullptr;
  }
  return rows_.EntryAt(row);
}

void MainWindowController::RunCommand(RowCommand command) {
  ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  switch (command) {
    case RowCommand::View:
      if (HasImagesToView(*entry, prompts_)) view_.OpenImageViewer(*entry);
      return;
    case RowCommand::Properties: view_.OpenProperties(*entry); return;
    // Only the row goes; the file stays.
    case RowCommand::Remove: {
      const std::string file = ObjectRows::FileText(entry->path);
      const int row = view_.SelectedRow();
      if (rows_.Remove(entry)) ShowRowsChanged("Removed " + file + " from the list; the file stays.", row);
      return;
    }
    // The archive lives in the working directory.
    case RowCommand::Archive: {
      const std::string file = ObjectRows::FileText(entry->path);
      char archive[kMaxPath];
      const std::string archivePath =
          FullPathName(kArchiveName, archive, sizeof archive) ? Utf8FromLocalText(archive) : std::string(kArchiveName);
      const int row = view_.SelectedRow();
      if (ArchiveObject(*entry, kArchiveName, prompts_, rows_))
        ShowRowsChanged("Archived " + file + " into " + archivePath + ".", row);
      return;
    }
    case RowCommand::Clone: {
      // The dialog works on its own copy of the record, whatever happens to the rows meanwhile.
      const ObjectEntry selected = *entry;
      // A clone that ends with OK scans the path box's folder again; the copy is selected
      // once it is listed.
      std::string written;
      if (view_.OpenCloneDialog(selected, written) && StartScan()) selectAfterScan_ = written;
      return;
    }
    case RowCommand::Delete: {
      const std::string path = Utf8FromLocalText(FieldView(entry->path));
      const int row = view_.SelectedRow();
      if (DeleteObject(*entry, prompts_, rows_)) ShowRowsChanged("Deleted " + path + ".", row);
      return;
    }
  }
}

void MainWindowController::ShowRowsChanged(const std::string& done, int row) {
  // The row that took the place of the one that went is selected, so that the next
  // command, from the keyboard too, has a row.
  if (const int count = rows_.Count(); count > 0 && row >= 0) view_.SelectRow(std::min(row, count - 1));
  scan_.RecountRows();
  view_.ShowScanStatus(done + " " + ScanStatusText(scan_.Counts()));
}

int MainWindowController::TypeAhead(std::string_view typed, bool continued) {
  const int selected = view_.SelectedRow();
  const int start = selected < 0 ? 0 : continued ? selected : selected + 1;
  const int row = rows_.RowWithFileStartingWith(typed, start);
  if (row >= 0) view_.SelectRow(row);
  return row;
}

void MainWindowController::OpenPark() {
  const std::string start = Utf8FromLocalText(scan_.ScannedFolder());
  const std::optional<std::string> file = prompts_.ChooseFile(kOpenParkTitle, ParkFileFilter(), start);
  if (!file || file->empty()) return;
  const std::string local = LocalTextFromUtf8(*file);
  OpenParkFile(local.c_str());
}

bool MainWindowController::OpenParkFile(const char* path) {
  if (path == nullptr || *path == '\0' || closed_) return false;
  std::string resolved;
  uint32_t ignored = 0;
  if (!ResolvePath(path, resolved, ignored)) resolved = path;
  ParkRead read = ReadParkFile(resolved.c_str(), VerifyOptionsOf(AppSettings));
  const std::string shown = Utf8FromLocalText(resolved);
  switch (read.refusal) {
    case ParkRefusal::None:
      if (ShowParkObjects(resolved.c_str(), std::move(read.park))) return true;
      ShowFailure(prompts_, FormatText("\"%s\" cannot be shown: this window has no Park Objects dialog.", shown.c_str()));
      return false;
    case ParkRefusal::NotAParkFile:
    case ParkRefusal::ObjectFile:
      ShowFailure(prompts_, FormatText("\"%s\" is not a saved game, scenario, track design or park.", shown.c_str()));
      return false;
    default:
      ShowFailure(prompts_, FormatText("The file \"%s\" cannot be read: %s", shown.c_str(), read.message.c_str()));
      return false;
  }
}

void MainWindowController::SortObjectList(int column) {
  rows_.SortByColumn(column);
  view_.ShowSortArrows();
}

MainWindowController::ContextMenuAnswer MainWindowController::OnContextMenu(ContextMenuRequest request) {
  if (view_.SelectedRow() < 0) {
    prompts_.Beep();
    return ContextMenuAnswer::Beep;
  }
  switch (request) {
    case ContextMenuRequest::AtPoint: return ContextMenuAnswer::Show;
    case ContextMenuRequest::Outside: return ContextMenuAnswer::NotHere;
    case ContextMenuRequest::Keyboard: return ContextMenuAnswer::ShowAtRow;
  }
  return ContextMenuAnswer::NotHere;
}

void MainWindowController::OnDoubleClick(int row) {
  if (row == view_.SelectedRow() || view_.SelectRow(row)) RunCommand(RowCommand::View);
}

bool MainWindowController::AcceptsDrop(bool inside) const { return inside && !scan_.IsScanning(); }

bool MainWindowController::AddDroppedFile(const char* path) {
  if (path == nullptr || *path == '\0') return true;
  if (closed_) return false;

  // Named as the scan names its files: the folder as the system resolves it.
  std::string resolved;
  uint32_t ignored = 0;
  if (!ResolvePath(path, resolved, ignored)) resolved = path;

  // A park, scenario or track design is told from an object file by its content.
  ParkRead read = ReadParkFile(resolved.c_str(), VerifyOptionsOf(AppSettings));
  switch (read.refusal) {
    case ParkRefusal::None:
      if (ShowParkObjects(resolved.c_str(), std::move(read.park))) return true;
      break;
    case ParkRefusal::TrackDesignTd4:
    case ParkRefusal::EncryptedSea:
    case ParkRefusal::NewerOpenRct2:
    case ParkRefusal::Damaged:
      ShowFailure(prompts_, FormatText("The dropped file \"%s\" cannot be read: %s",
                                       Utf8FromLocalText(resolved).c_str(), read.message.c_str()));
      return true;
    default: break;  // an object file, or none of the kinds: the object check decides
  }

  ObjectEntry entry;
  const VerifyOutcome outcome = CheckObjectFilePath(resolved.c_str(), entry, VerifyOptionsOf(AppSettings));
  if (outcome == VerifyOutcome::CannotOpen || outcome == VerifyOutcome::PathTooLong) return true;
  if (outcome != VerifyOutcome::Listed) {
    ShowFailure(prompts_, FormatText("Ignoring dropped file \"%s\".", Utf8FromLocalText(entry.path).c_str()));
    return true;
  }
  const int replaced = rows_.RowReplacedBy(entry.path);
  if (replaced >= 0) rows_.Remove(rows_.EntryAt(replaced));
  rows_.Append(entry);
  rows_.CommitPending();
  return true;
}

bool MainWindowController::ShowParkObjects(const char* path, ParkFile park) {
  ParkObjectsFlow flow(path, std::move(park), *this, prompts_);
  parkFlow_ = &flow;
  const bool shown = view_.OpenParkObjects(flow);
  parkFlow_ = nullptr;
  return shown;
}

bool MainWindowController::RescanFolder() {
  // The path box names the folder whose rows the list shows.
  return CheckFolder(Utf8FromLocalText(scan_.ScannedFolder()));
}

void MainWindowController::OnBrowseFolder() {
  const std::optional<std::string> folder = prompts_.ChooseFolder("ObjData Folder Location", view_.PathText());
  // An empty folder (the item has no file-system path) leaves the text as it is.
  if (folder && !folder->empty()) view_.SetPathText(*folder);
}

bool MainWindowController::Close(int commandId) {
  if (closed_) return false;
  closed_ = true;
  exitCode_ = commandId;
  AppSettings.WindowPos = view_.WindowRect();
  scan_.Close();
  rows_.Clear();
  return true;
}

}  // namespace quarvel
