#include "app/ScanSession.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/AppSettings.h"
#include "app/ObjectRows.h"
#include "app/UserPrompts.h"
#include "openrct2/ObjectFiles.h"
#include "platform/FolderSearch.h"
#include "platform/FolderWalk.h"
#include "platform/LocalText.h"
#include "platform/PathCompare.h"
#include "platform/PathKind.h"
#include "text/FormatText.h"
#include "text/Utility.h"

namespace quarvel {

namespace {

std::string Counted(uint32_t number, const char* one, const char* many) {
  return std::string(FormatUnsigned(number)) + " " + (number == 1 ? one : many);
}

// The committed rows (CheckNameClashes has committed every one) by the status they show.
ScanCounts CountRowsByStatus(const ObjectRows& rows) {
  ScanCounts counts;
  counts.listed = uint32_t(rows.CommittedCount());
  for (int i = 0; i < rows.CommittedCount(); ++i) {
    switch (rows.RowAt(i)->entry->status) {
      case VerifyStatus::Ok: ++counts.ok; break;
      case VerifyStatus::Warning: ++counts.warnings; break;
      case VerifyStatus::Error: ++counts.errors; break;
    }
  }
  return counts;
}

}  // namespace

std::string ScanStatusText(const ScanCounts& counts) {
  return Counted(counts.checked, "file checked, ", "files checked, ") + FormatUnsigned(counts.listed) +
         " listed: " + FormatUnsigned(counts.ok) + " Ok, " + FormatUnsigned(counts.warnings) + " Warning, " +
         FormatUnsigned(counts.errors) + " Error";
}

ScanSession::ScanSession(ObjectRows& rows, UserPrompts& prompts, ScanMailbox& mailbox)
    : rows_(rows), prompts_(prompts), channel_(std::make_shared<ScanChannel>(&mailbox)) {}

ScanSession::~ScanSession() { channel_->Close(); }

bool ScanSession::StartScan(std::string_view folderText, const VerifyOptions& options) {
  const std::string text = LocalTextFromUtf8(folderText);
  if (text.empty()) return false;

  // Remembered before the folder is examined, so a folder without objects counts too.
  std::memset(AppSettings.ObjDataPath, 0, sizeof AppSettings.ObjDataPath);
  std::memcpy(AppSettings.ObjDataPath, text.data(), std::min(text.size(), sizeof AppSettings.ObjDataPath - 1));

  // A text too long for a path leaves a folder the walk refuses: no file.
  const bool hasFiles = HasFileInTree(text.c_str(), ObjectFilePatterns(), options.subfolders);
  uint32_t error = 0;
  switch (QueryPathKind(text.c_str(), error)) {
    case PathKind::Folder: break;
    case PathKind::Other:
      ShowNotice(prompts_, FormatText("\"%s\" is not a folder.", std::string(folderText).c_str()));
      return false;
    case PathKind::None:
      // Nothing there that the system will tell of; a folder it cannot describe but can
      // search is checked as any other.
      if (!hasFiles) {
        ShowNotice(prompts_, FormatText("The folder \"%s\" does not exist.", std::string(folderText).c_str()));
        return false;
      }
      break;
  }
  if (!hasFiles) {
    const bool below = !options.subfolders && HasFileInTree(text.c_str(), ObjectFilePatterns(), true);
    ShowNotice(prompts_, below ? kObjectFilesOnlyBelow : kNoObjectFiles);
    return false;
  }
  if (IsScanWorkerRunning()) {
    prompts_.Beep();
    return false;
  }
  rows_.Clear();
  // The clashes are found once all rows are there.
  rows_.HoldNameClashes();
  scanning_ = true;
  ++scanGeneration_;
  counts_ = ScanCounts{};
  if (!StartScanWorker(scanGeneration_, channel_, text.c_str(), options)) {
    scanning_ = false;
    rows_.CheckNameClashes();
    // Another start claimed the worker in between.
    if (IsScanWorkerRunning()) prompts_.Beep();
    return false;
  }
  // The folder as the walk names its files: the text made absolute, as the system
  // resolves it.
  const std::string folder = text + kPathSeparator + ".";
  uint32_t ignored = 0;
  char full[kMaxPath];
  if (!ResolvePath(folder.c_str(), scannedFolder_, ignored))
    scannedFolder_ = FullPathName(folder.c_str(), full, sizeof full) ? std::string(full) : text;
  while (scannedFolder_.size() > 1 && IsPathSeparator(scannedFolder_.back())) scannedFolder_.pop_back();
  rows_.SetScannedTree(options.subfolders ? scannedFolder_ : std::string());
  return true;
}

bool ScanSession::InScannedFolder(const ObjectEntry& row) const {
  return !scannedFolder_.empty() && IsFileOfFolder(std::string(FieldView(row.path)).c_str(), scannedFolder_);
}

bool IsFileOfFolder(const char* path, const std::string& folder) {
  const std::string_view text(path);
  std::string part(text.substr(0, text.size() - FileNamePart(text).size()));
  if (part.size() > 1 && IsPathSeparator(part.back())) part.pop_back();
  return SameFilePath(part.c_str(), folder.c_str());
}

bool IsFileBelowFolder(const char* path, const std::string& folder) {
  std::string prefix = folder;
  if (prefix.empty()) return false;
  if (!IsPathSeparator(prefix.back())) prefix += kPathSeparator;
  const std::string_view text(path);
  return text.size() > prefix.size() && SameFilePath(std::string(text.substr(0, prefix.size())).c_str(), prefix.c_str());
}

// A closed window counts as gone: what was still on its way is dropped.
// Generation 0 is no scan's: the first one is 1.
void ScanSession::OnResult(int32_t generation, const ObjectEntry& entry) {
  channel_->ResultTaken();
  if (generation == scanGeneration_ && generation != 0 && !closed_) rows_.Append(entry);
}

bool ScanSession::OnDone(int32_t generation, uint32_t checkedFiles) {
  if (generation != scanGeneration_ || generation == 0 || closed_) return false;
  scanning_ = false;
  rows_.CheckNameClashes();
  // No file is dropped onto the window while a scan runs: the rows are the scan's.
  counts_ = CountRowsByStatus(rows_);
  counts_.checked = checkedFiles;
  return true;
}

void ScanSession::RecountRows() {
  const uint32_t checked = counts_.checked;
  counts_ = CountRowsByStatus(rows_);
  counts_.checked = checked;
}

void ScanSession::Close() {
  closed_ = true;
  channel_->Close();
}

}  // namespace quarvel
