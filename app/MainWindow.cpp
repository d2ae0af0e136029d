#include "app/MainWindow.h"

#include <cstdint>
#include <string>

#include "app/ImageViewerFlow.h"
#include "app/ObjectCommands.h"
#include "app/UserPrompts.h"
#include "openrct2/ObjectFiles.h"
#include "platform/FolderSearch.h"
#include "platform/LocalText.h"
#include "text/FormatText.h"

namespace quarvel {

const ContextMenuItem kContextMenu[7] = {
    {"View...", RowCommand::View},       {"Properties...", RowCommand::Properties},
    {"&Remove", RowCommand::Remove},     {nullptr, RowCommand::View},
    {"&Archive", RowCommand::Archive},   {"&Clone", RowCommand::Clone},
    {"Delete", RowCommand::Delete},
};

MainWindowController::MainWindowController(MainWindowView& view, UserPrompts& prompts, ScanMailbox& mailbox)
    : view_(view), prompts_(prompts), scan_(rows_, prompts, mailbox) {}

bool MainWindowController::StartScan() {
  const bool started = scan_.StartScan(view_.PathText(), VerifyOptionsOf(AppSettings));
  if (started) view_.ShowScanStatus("");
  UpdateCheck();
  return started;
}

bool MainWindowController::CheckFolder(const std::string& folder) {
  if (folder.empty()) return false;
  view_.SetPathText(folder);
  return StartScan();
}

void MainWindowController::UpdateCheck() { view_.EnableCheck(scan_.CheckEnabled(!view_.PathText().empty())); }

void MainWindowController::OnScanResult(int32_t generation, const ObjectEntry& entry) {
  scan_.OnResult(generation, entry);
}

void MainWindowController::OnScanDone(int32_t generation, uint32_t checkedFiles) {
  if (!scan_.OnDone(generation, checkedFiles)) return;
  view_.FitColumns();
  view_.ShowScanStatus(ScanStatusText(scan_.Counts()));
  UpdateCheck();
  if (parkFlow_ != nullptr) parkFlow_->OnScanDone();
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
    case RowCommand::Remove: rows_.Remove(entry); return;
    // The archive lives in the working directory.
    case RowCommand::Archive: ArchiveObject(*entry, kArchiveName, prompts_, rows_); return;
    case RowCommand::Clone: {
      // The dialog works on its own copy of the record, whatever happens to the rows meanwhile.
      const ObjectEntry selected = *entry;
      // A clone that ends with OK scans the path box's folder again.
      if (view_.OpenCloneDialog(selected)) StartScan();
      return;
    }
    case RowCommand::Delete: DeleteObject(*entry, prompts_, rows_); return;
  }
}

void MainWindowController::SortObjectList(int column) {
  rows_.SortByColumn(column);
  view_.ShowSortArrows();
}

MainWindowController::ContextMenuAnswer MainWindowController::OnContextMenu(bool atPoint) {
  if (view_.SelectedRow() < 0) {
    prompts_.Beep();
    return ContextMenuAnswer::Beep;
  }
  return atPoint ? ContextMenuAnswer::Show : ContextMenuAnswer::NotHere;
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
  const std::optional<std::string> folder = prompts_.ChooseFolder("ObjData Folder Location", "");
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
