// The object list with 50,000 rows in a real (offscreen) view: adding them in scan-sized
// batches, sorting by each column, fitting the columns, finding name clashes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTreeView>

#include "app/AppSettings.h"
#include "qt/MainDlg.h"
#include "qt/ObjectListModel.h"

using namespace quarvel;

namespace {

constexpr int kRows = 50000;

// Varied records: every column has many distinct values.
std::vector<ObjectEntry> MakeEntries() {
  std::vector<ObjectEntry> entries(kRows);
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < kRows; ++i) {
    ObjectEntry& e = entries[size_t(i)];
    std::memset(&e, 0, sizeof e);
    e.status = int32_t(next() % 3);
    e.source = int32_t(next() % 5) - 1;
    e.type = next() % 12;
    e.decodedSize = next() % 2000000;
    for (auto& b : e.md5) b = uint8_t(next());
    std::snprintf(e.path, sizeof e.path, "/home/collector/ObjData/%c%07u.DAT", 'A' + int(next() % 26), next() % 10000000);
    std::snprintf(e.name, sizeof e.name, "%c%06u ", 'A' + int(next() % 26), next() % 1000000);
    if (next() % 2) std::snprintf(e.details, sizeof e.details, "Invalid CRC / checksum 0x%08X", next());
  }
  return entries;
}

const std::vector<ObjectEntry>& Entries() {
  static const std::vector<ObjectEntry> entries = MakeEntries();
  return entries;
}

std::unique_ptr<CMainDlg> FilledDialog() {
  auto dialog = std::make_unique<CMainDlg>();
  dialog->show();
  for (const ObjectEntry& e : Entries()) dialog->AddObjectRow(e);
  dialog->Model()->CommitPending();
  QCoreApplication::processEvents();
  return dialog;
}

// 50,000 rows arriving as a scan delivers them: batches of 256, the event loop turning
// between batches (layout and painting included).
void BM_AddRows(benchmark::State& state) {
  for (auto _ : state) {
    CMainDlg dialog;
    dialog.show();
    QCoreApplication::processEvents();
    int added = 0;
    for (const ObjectEntry& e : Entries()) {
      dialog.AddObjectRow(e);
      if (++added % 256 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(dialog.Model()->Count());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddRows)->Unit(benchmark::kMillisecond);

// One header click on column N of a full list (each iteration flips the direction).
void BM_SortColumn(benchmark::State& state) {
  auto dialog = FilledDialog();
  const int column = int(state.range(0));
  for (auto _ : state) {
    dialog->SortObjectList(column);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_SortColumn)->DenseRange(0, kObjectColumnCount - 1)->Unit(benchmark::kMillisecond);

// The end-of-scan fitting of all columns over a full list.
void BM_AutoSizeColumns(benchmark::State& state) {
  auto dialog = FilledDialog();
  for (auto _ : state) {
    dialog->AutoSizeColumns();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond);

// The end-of-scan search for name clashes over a full list, one row in fifty sharing its
// name with another (their files are not there: each stored header is read and missed,
// as for a file gone since the scan), the list told of every row that changes.
void BM_NameClashes(benchmark::State& state) {
  auto dialog = FilledDialog();
  ObjectRows& rows = dialog->Controller().Rows();
  for (int row = 1; row < rows.Count(); row += 50) std::memcpy(rows.EntryAt(row)->name, rows.EntryAt(row - 1)->name, 8);
  for (auto _ : state) {
    rows.CheckNameClashes();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_NameClashes)->Unit(benchmark::kMillisecond);

// Scrolling a full list from top to bottom a page at a time, painting each page.
void BM_ScrollPages(benchmark::State& state) {
  auto dialog = FilledDialog();
  QTreeView* list = dialog->ObjectList();
  for (auto _ : state) {
    for (int row = 0; row < kRows; row += 2500) {
      list->scrollTo(dialog->Model()->index(row, 0), QAbstractItemView::PositionAtTop);
      list->viewport()->repaint();
    }
  }
}
BENCHMARK(BM_ScrollPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ResetAppSettings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
