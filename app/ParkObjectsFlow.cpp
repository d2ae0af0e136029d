#include "app/ParkObjectsFlow.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "app/ScanSession.h"
#include "app/UserPrompts.h"
#include "park/ExtractPacked.h"
#include "park/ParkEntry.h"
#include "park/ParkTexts.h"
#include "platform/AsciiCase.h"
#include "platform/LocalText.h"
#include "text/Utility.h"

namespace quarvel {

const ObjectColumnInfo kParkObjectsColumns[kParkObjectsColumnCount] = {
    {"Status", ColumnAlignment::Left, 110},  {"Name", ColumnAlignment::Left, 90},
    {"Type", ColumnAlignment::Left, 100},    {"Source", ColumnAlignment::Left, 90},
    {"File", ColumnAlignment::Left, 100},    {"In OpenRCT2", ColumnAlignment::Left, 150},
    {"Details", ColumnAlignment::Left, -1},
};

namespace {

// Where the dialog last closed in this run.
SettingsRect closedAt;

// The outcomes one message lists by name; the rest are counted.
constexpr size_t kMaxOutcomeLines = 20;

// Missing first: what keeps the file from loading comes to the top.
int StatusRank(NeedStatus status) {
  switch (status) {
    case NeedStatus::Missing: return 0;
    case NeedStatus::OtherVersion: return 1;
    case NeedStatus::Packed: return 2;
    case NeedStatus::Present: return 3;
    case NeedStatus::OpenRct2: return 4;
  }
  return 5;
}

// What keeps OpenRCT2 from loading the file first, what it brings itself last.
int OpenRct2Rank(OpenRct2Outcome outcome) {
  switch (outcome) {
    case OpenRct2Outcome::NotFound: return 0;
    case OpenRct2Outcome::LoadsOtherObject: return 1;
    case OpenRct2Outcome::InstallsPacked: return 2;
    case OpenRct2Outcome::LoadsFile: return 3;
    case OpenRct2Outcome::Converted: return 4;
    case OpenRct2Outcome::NotNeeded: return 5;
    case OpenRct2Outcome::Bundled: return 6;
  }
  return 7;
}

// Texts compared as the object list compares them: bytes, A-Z taken as a-z.
int CompareFolded(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// How serious an outcome is, for the order of the message's lines.
int OutcomeRank(const ExtractResult& result) {
  if (IsExtractFailure(result.outcome)) return 0;
  if (result.outcome == ExtractOutcome::NotAnObject || result.outcome == ExtractOutcome::NotADatFile) return 1;
  if (result.renamed) return 2;
  return result.outcome == ExtractOutcome::AlreadyThere ? 3 : 4;
}

}  // namespace

const SettingsRect& ParkObjectsStoredRect() { return closedAt; }
void CloseParkObjectsAt(const SettingsRect& rect) { closedAt = rect; }

int NeedFlag(NeedStatus status) {
  switch (status) {
    case NeedStatus::Missing: return kMissingFlag;
    case NeedStatus::OtherVersion: return kOtherVersionFlag;
    case NeedStatus::Packed: return kPackedFlag;
    case NeedStatus::Present:
    case NeedStatus::OpenRct2: break;
  }
  return kPresentFlag;
}

ParkObjectsFlow::ParkObjectsFlow(std::string path, ParkFile park, ParkObjectsHost& host, UserPrompts& prompts)
    : path_(std::move(path)), park_(std::move(park)), host_(host), prompts_(prompts) {
  // OpenRCT2 is what loads its own parks.
  if (park_.kind == ParkKind::OpenRct2Park) sortColumn_ = NeedOpenRct2Column;
  Match();
}

ParkObjectsFlow::~ParkObjectsFlow() = default;

const char* ParkObjectsFlow::Caption() { return "Park Objects"; }
const char* ParkObjectsFlow::ExtractButtonText() { return "&Extract Packed Objects"; }

std::string ParkObjectsFlow::PathText() const { return Utf8FromLocalText(path_); }

std::string ParkObjectsFlow::KindText() const {
  std::string text = ParkKindDescription(park_);
  if (!park_.scenarioName.empty()) text += ": " + ScenarioNameText(park_);
  return text;
}

std::string ParkObjectsFlow::PackedText() const { return PackedCountText(park_); }

std::string ParkObjectsFlow::ChecksumText() const { return ChecksumResultText(park_); }

std::string ParkObjectsFlow::ProblemsText() const {
  std::string text;
  for (const ParkProblem& problem : park_.problems) text += (text.empty() ? "" : " / ") + problem.text;
  return text;
}

std::string ParkObjectsFlow::FolderText() const {
  if (folder_.empty())
    return "no folder: none has been checked yet, so nothing counts as present";
  const std::string folder = Utf8FromLocalText(folder_);
  if (waitingForScan_) return folder + ", being checked again";
  return "the " + CountOf(listedInFolder_, "object", "objects") + " listed from " + folder;
}

std::string ParkObjectsFlow::SummaryText() const { return NeedCountsText(park_, matches_); }

std::string ParkObjectsFlow::OpenRct2Note() const { return kOpenRct2Difference; }

bool ParkObjectsFlow::ShowsColumn(int column) const { return column >= 0 && column < kParkObjectsColumnCount; }

const ParkObjectRow* ParkObjectsFlow::RowAt(int row) const {
  return row >= 0 && size_t(row) < rows_.size() ? &rows_[size_t(row)] : nullptr;
}

void ParkObjectsFlow::Match() {
  folder_ = host_.ScannedFolder();
  waitingForScan_ = false;

  // Only the rows of the names and identifiers the file names can be what it needs; only
  // they are copied.
  std::unordered_set<std::string> names, identifiers;
  for (const NeededObject& need : park_.needs) {
    if (need.kind == NeedKind::Dat) names.emplace(need.entry.name, kObjectNameLength);
    else identifiers.insert(need.identifier);
  }
  for (const PackedObject& packed : park_.packed) {
    if (packed.kind != PackedKind::Dat) continue;
    names.emplace(packed.entry.name, kObjectNameLength);
    if (packed.bytes.size() >= kEntrySize) names.emplace(EntryAt(packed.bytes.data()).name, kObjectNameLength);
  }
  rowsOfFolder_.clear();
  listedInFolder_ = 0;
  if (!folder_.empty()) {
    ObjectRows& listed = host_.ListedRows();
    // A scan with subfolders lists the folder's whole tree, as OpenRCT2 indexes it.
    const std::string tree = listed.ScannedTree();
    std::string name;
    for (int row = 0, count = listed.Count(); row < count; ++row) {
      const ObjectEntry& entry = *listed.EntryAt(row);
      const std::string path(FieldView(entry.path));
      if (!IsFileOfFolder(path.c_str(), folder_) && (tree.empty() || !IsFileBelowFolder(path.c_str(), tree))) continue;
      ++listedInFolder_;
      if (entry.format == DatFormat) {
        name.assign(entry.name, kObjectNameLength);
      } else {
        // An OpenRCT2 object file: by its identifier, or the DAT name it carries.
        name.assign(FieldView(entry.identifier));
        if (identifiers.count(name) != 0) {
          rowsOfFolder_.push_back(entry);
          continue;
        }
        name.assign(FieldView(entry.name).substr(0, kObjectNameLength));
        name.resize(kObjectNameLength, ' ');
      }
      if (names.count(name) != 0) rowsOfFolder_.push_back(entry);
    }
  }
  objects_ = std::make_unique<FolderObjects>(rowsOfFolder_);
  matches_ = MatchNeeds(park_, *objects_);

  rows_.clear();
  rows_.reserve(matches_.size());
  for (size_t i = 0; i < matches_.size(); ++i) {
    const NeededObject& need = park_.needs[i];
    const NeedMatch& match = matches_[i];
    ParkObjectRow row;
    row.need = i;
    row.status = match.status;
    row.flag = NeedFlag(match.status);
    row.cells[NeedStatusColumn] = NeedStatusText(match.status);
    row.cells[NeedNameColumn] = NeedNameText(need);
    row.cells[NeedTypeColumn] = NeedTypeText(park_, need);
    row.cells[NeedSourceColumn] = NeedSourceText(need, match);
    row.cells[NeedFileColumn] = NeedFileText(match, *objects_);
    row.cells[NeedDetailsColumn] = NeedDetailsText(park_, need, match, *objects_);
    if (ShowsColumn(NeedOpenRct2Column)) row.cells[NeedOpenRct2Column] = OpenRct2OutcomeText(match, *objects_);
    rows_.push_back(std::move(row));
  }
  Sort();
}

void ParkObjectsFlow::Sort() {
  // From the file's order, so that equal rows keep it.
  std::sort(rows_.begin(), rows_.end(), [](const ParkObjectRow& a, const ParkObjectRow& b) { return a.need < b.need; });
  const auto typeOf = [&](const ParkObjectRow& row) {
    const NeededObject& need = park_.needs[row.need];
    return need.kind == NeedKind::Json ? need.listType : need.entry.TypeBits();
  };
  std::stable_sort(rows_.begin(), rows_.end(), [&](const ParkObjectRow& a, const ParkObjectRow& b) {
    int order;
    switch (sortColumn_) {
      case NeedStatusColumn: order = StatusRank(a.status) - StatusRank(b.status); break;
      case NeedOpenRct2Column:
        order = OpenRct2Rank(matches_[a.need].openRct2) - OpenRct2Rank(matches_[b.need].openRct2);
        if (order == 0) order = StatusRank(a.status) - StatusRank(b.status);
        break;
      case NeedTypeColumn: order = typeOf(a) < typeOf(b) ? -1 : (typeOf(a) > typeOf(b) ? 1 : 0); break;
      default: order = CompareFolded(a.cells[size_t(sortColumn_)], b.cells[size_t(sortColumn_)]); break;
    }
    return (sortDescending_ ? -order : order) < 0;
  });
}

void ParkObjectsFlow::SortByColumn(int column) {
  if (!ShowsColumn(column)) return;
  if (column == sortColumn_) {
    sortDescending_ = !sortDescending_;
  } else {
    sortColumn_ = column;
    sortDescending_ = false;
  }
  Sort();
  if (view_ != nullptr) view_->ShowMatches();
}

SortArrow ParkObjectsFlow::ArrowOf(int column) const {
  if (column != sortColumn_) return SortArrow::None;
  return sortDescending_ ? SortArrow::Down : SortArrow::Up;
}

bool ParkObjectsFlow::CanExtract() const { return ExtractHint().empty(); }

std::string ParkObjectsFlow::ExtractHint() const {
  const bool carriesDat = std::any_of(park_.packed.begin(), park_.packed.end(),
                                      [](const PackedObject& packed) { return packed.kind == PackedKind::Dat; });
  if (folder_.empty())
    return carriesDat ? "Check your ObjData folder first, then drop the file again: its objects go there."
                      : "Check your ObjData folder first, then drop the file again.";
  if (park_.packed.empty()) return "The file carries no objects.";
  if (!carriesDat) return "The file carries only OpenRCT2 object files, which OpenRCT2 installs itself.";
  if (waitingForScan_ || host_.IsScanning()) return "The folder is being checked.";
  return "";
}

void ParkObjectsFlow::Extract() {
  if (!CanExtract()) return;
  std::vector<ExtractResult> results = ExtractPackedObjects(park_, folder_, *objects_);

  size_t written = 0, skipped = 0, notWritten = 0, failed = 0;
  for (const ExtractResult& result : results) {
    if (IsExtractFailure(result.outcome)) ++failed;
    else if (result.outcome == ExtractOutcome::Written) ++written;
    else if (result.outcome == ExtractOutcome::AlreadyThere) ++skipped;
    else ++notWritten;
  }
  std::string text = "Into " + Utf8FromLocalText(folder_) + ": " + FormatUnsigned(written) + " written, " +
                     FormatUnsigned(skipped) + " skipped, " + FormatUnsigned(notWritten) + " not written, " +
                     FormatUnsigned(failed) + " failed.\n";
  // The failures first, the files written under their own names last.
  std::stable_sort(results.begin(), results.end(), [&](const ExtractResult& a, const ExtractResult& b) {
    return OutcomeRank(a) < OutcomeRank(b);
  });
  for (size_t i = 0; i < results.size() && i < kMaxOutcomeLines; ++i) text += "\n" + ExtractResultText(park_, results[i]);
  if (results.size() > kMaxOutcomeLines) text += "\n... and " + CountOf(results.size() - kMaxOutcomeLines, "more", "more");
  prompts_.ShowMessage(text, "Extract Packed Objects", failed != 0 ? MessageIcon::Error : MessageIcon::Information,
                       MessageButtons::Ok);

  if (written != 0 && host_.RescanFolder()) waitingForScan_ = true;
  if (view_ != nullptr) view_->ShowMatches();
}

void ParkObjectsFlow::OnScanDone() {
  if (host_.IsScanning()) return;
  Match();
  if (view_ != nullptr) view_->ShowMatches();
}

}  // namespace quarvel
