#pragma once
// The scan side of the main window: the Check command, the scan generations, whether a
// scan runs, and the results and end that a worker delivers through the window's mailbox.
// Runs on the window thread; the worker reaches it only through ScanChannel.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/ScanWorker.h"

namespace quarvel {

class ObjectRows;
class UserPrompts;

// What one scan found: the files it checked, and the rows it listed, by status (with the
// name clash warnings of the scan's end).
struct ScanCounts {
  uint32_t checked = 0, listed = 0, ok = 0, warnings = 0, errors = 0;
  bool operator==(const ScanCounts&) const = default;
};

// The window's status line after a scan, for example
// "1,204 files checked, 1,198 listed: 1,180 Ok, 15 Warning, 3 Error" (numbers grouped as
// the list groups sizes; "1 file checked" for one).
std::string ScanStatusText(const ScanCounts& counts);

// True when the file at `path` (a full path) lies in `folder` (a full path without a
// final separator), the folders compared as SameFilePath compares paths.
bool IsFileOfFolder(const char* path, const std::string& folder);
// True when the file at `path` lies in `folder` or in a folder below it, at any depth.
bool IsFileBelowFolder(const char* path, const std::string& folder);

// The Check command's notices: a folder (and, with subfolders, its tree) without any
// object file; a folder without one whose subfolders hold some, checked without them.
inline constexpr char kNoObjectFiles[] = "No object (*.DAT) files found.";
inline constexpr char kObjectFilesOnlyBelow[] =
    "No object files found in this folder, but its subfolders hold some. Turn on \"Subfolders\" beside "
    "Check to check them too.";

class ScanSession {
public:
  // Results go into `rows`; messages and beeps to `prompts`; workers post to `mailbox`,
  // which the front end empties on its window thread.
  ScanSession(ObjectRows& rows, UserPrompts& prompts, ScanMailbox& mailbox);
  // Closes the channel: a worker still running stops after the file it holds.
  ~ScanSession();
  ScanSession(const ScanSession&) = delete;
  ScanSession& operator=(const ScanSession&) = delete;

  // The Check command with the path box's text (UTF-8). An empty text does nothing.
  // Otherwise the text is remembered as AppSettings.ObjDataPath (also for a folder
  // without objects); when there is no such folder: "The folder \"%s\" does not exist.",
  // when the text names a file: "\"%s\" is not a folder."; when the folder (with
  // options.subfolders, its tree) holds no object file (kObjectFilePatterns):
  // kNoObjectFiles, or kObjectFilesOnlyBelow when only its subfolders hold some; and
  // nothing else changes; when a worker still runs: a beep. Otherwise the rows are
  // cleared and a worker of the next generation checks the folder with `options` (the
  // rows then clash as one tree with options.subfolders: ObjectRows::SetScannedTree).
  // True when a scan started.
  bool StartScan(std::string_view folderText, const VerifyOptions& options);

  // A delivered result: listed when it is of the current generation and the window is
  // still open; dropped otherwise.
  void OnResult(int32_t generation, const ObjectEntry& entry);
  // A delivered end with the number of files the worker checked: true when it ends the
  // current scan (the front end then fits the columns and shows Counts()). The rows' name
  // clashes are then found (ObjectRows::CheckNameClashes) and the rows counted by the
  // status they show. An end of an older generation changes nothing.
  bool OnDone(int32_t generation, uint32_t checkedFiles);

  // What the last scan found, once it has ended: the rows by their status, clash
  // warnings included. Zero before the first scan and while a scan runs.
  const ScanCounts& Counts() const { return counts_; }
  // The rows were changed by a command (Remove, Delete, Archive): counted again by the
  // status they show; the files checked stay as the scan counted them.
  void RecountRows();

  // The window goes: nothing delivered from now on is taken, a waiting worker ends.
  void Close();

  // Check is enabled exactly when no scan runs and the path box holds text.
  bool CheckEnabled(bool pathBoxHasText) const { return !scanning_ && pathBoxHasText; }

  // The folder of the last scan that started, as its rows' paths name it (the system's
  // 8-bit text, absolute, without a final separator); empty before the first.
  const std::string& ScannedFolder() const { return scannedFolder_; }
  // True when the file of `row` lies in that folder.
  bool InScannedFolder(const ObjectEntry& row) const;

  int32_t Generation() const { return scanGeneration_; }
  bool IsScanning() const { return scanning_; }
  bool IsClosed() const { return closed_; }

private:
  ObjectRows& rows_;
  UserPrompts& prompts_;
  std::shared_ptr<ScanChannel> channel_;
  std::string scannedFolder_;
  int32_t scanGeneration_ = 0;
  ScanCounts counts_;
  bool scanning_ = false;
  bool closed_ = false;
};

}  // namespace quarvel
