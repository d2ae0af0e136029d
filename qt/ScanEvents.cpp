#include "qt/ScanEvents.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>

#include "app/ScanWorker.h"

namespace quarvel {

QEvent::Type ScanResultEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

ScanResultEvent::ScanResultEvent(int32_t generation, const ObjectEntry& entry)
    : QEvent(EventType()), generation(generation), entry(entry) {}

QEvent::Type ScanDoneEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

ScanDoneEvent::ScanDoneEvent(int32_t generation, uint32_t checkedFiles)
    : QEvent(EventType()), generation(generation), checkedFiles(checkedFiles) {}

void WaitForScanWorkerEnd() {
  while (IsScanWorkerRunning()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace quarvel
