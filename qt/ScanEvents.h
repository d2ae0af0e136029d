#pragma once
// How a scan's results reach the Qt main window: one posted event per result and one at
// the end, handed to the window's controller on the window thread.
#include <cstdint>

#include <QEvent>

#include "objfile/Verify.h"

namespace quarvel {

// One listed result of a scan: the scan's generation and a copy of the whole record.
class ScanResultEvent final : public QEvent {
public:
  static QEvent::Type EventType();
  ScanResultEvent(int32_t generation, const ObjectEntry& entry);
  const int32_t generation;
  const ObjectEntry entry;
};

// The end of a scan, carrying its generation and the number of files it checked.
class ScanDoneEvent final : public QEvent {
public:
  static QEvent::Type EventType();
  ScanDoneEvent(int32_t generation, uint32_t checkedFiles);
  const int32_t generation;
  const uint32_t checkedFiles;
};

// Waits until no worker runs, keeping the window thread's events moving meanwhile. For
// shut-down: a worker whose channel is closed stops after the file it is checking.
void WaitForScanWorkerEnd();

}  // namespace quarvel
