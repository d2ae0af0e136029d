#include "app/ScanSession.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/AppSettings.h"
#include "app/ObjectRows.h"
#include "app/UserPrompts.h"
#include "platform/FolderSearch.h"
#include "platform/LocalText.h"
#include "text/Utility.h"

namespace quarvel {

namespace {

std::string Counted(uint32_t number, const char* one, const char* many) {
  return std::string(FormatUnsigned(number)) + " " + (number == 1 ? one : many);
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

  // A text too long for a path leaves a pattern the search refuses: no match.
  const std::string pattern = text + kPathSeparator + "*.DAT";
  if (!HasFirstMatch(pattern.c_str())) {
    ShowNotice(prompts_, "No object (*.DAT) files found.");
    return false;
  }
  if (IsScanWorkerRunning()) {
    prompts_.Beep();
    return false;
  }
  rows_.Clear();
  scanning_ = true;
  ++scanGeneration_;
  counts_ = ScanCounts{};
  if (!StartScanWorker(scanGeneration_, channel_, pattern.c_str(), options)) {
    scanning_ = false;
    // Another start claimed the worker in between.
    if (IsScanWorkerRunning()) prompts_.Beep();
    return false;
  }
  return true;
}

// A closed window counts as gone: what was still on its way is dropped.
void ScanSession::OnResult(int32_t generation, const ObjectEntry& entry) {
  channel_->ResultTaken();
  if (generation != scanGeneration_ || closed_) return;
  rows_.Append(entry);
  ++counts_.listed;
  switch (entry.status) {
    case VerifyStatus::Ok: ++counts_.ok; break;
    case VerifyStatus::Warning: ++counts_.warnings; break;
    case VerifyStatus::Error: ++counts_.errors; break;
  }
}

bool ScanSession::OnDone(int32_t generation, uint32_t checkedFiles) {
  if (generation != scanGeneration_ || closed_) return false;
  scanning_ = false;
  counts_.checked = checkedFiles;
  return true;
}

void ScanSession::Close() {
  closed_ = true;
  channel_->Close();
}

}  // namespace quarvel
