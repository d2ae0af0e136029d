#include "cli/ParkOutput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "cli/OutputText.h"
#include "cli/ScanOutput.h"
#include "park/ParkEntry.h"
#include "park/ParkTexts.h"

namespace quarvel {

namespace {

// The file the status names: the one that is the object, or the first other version.
std::string StatusFile(const NeedMatch& match, const FolderObjects& objects) {
  if (match.status == NeedStatus::Present) return objects.FileName(match.file);
  if (match.status == NeedStatus::OtherVersion) return objects.FileName(match.otherVersions.front());
  return "";
}

std::string FolderLine(const ParkFolder& folder) {
  if (!folder.path) return "none (no --folder): nothing counts as present";
  return *folder.path + " (" + CountOf(folder.listed, "object", "objects") + " listed)";
}

}  // namespace

const char* ChecksumResultKey(ChecksumResult result) {
  switch (result) {
    case ChecksumResult::Valid: return "valid";
    case ChecksumResult::Invalid: return "invalid";
    case ChecksumResult::NotChecked: break;
  }
  return "notChecked";
}

void WriteParkTable(std::ostream& out, const std::vector<ParkReport>& reports, const ParkFolder& folder,
                    const FolderObjects& objects) {
  out << "Folder:    " << VisibleText(FolderLine(folder)) << '\n';
  for (const ParkReport& report : reports) {
    const ParkFile& park = report.park;
    out << "\nFile:      " << VisibleText(report.path) << '\n'
        << "Kind:      " << ParkKindDescription(park) << '\n';
    if (!park.scenarioName.empty()) out << "Scenario:  " << VisibleText(ScenarioNameText(park)) << '\n';
    out << "Packed:    " << PackedCountText(park) << '\n' << "Checksum:  " << ChecksumResultText(park) << '\n';
    for (const ParkProblem& problem : park.problems) out << "Problem:   " << VisibleText(problem.text) << '\n';
    out << "Needs:     " << NeedCountsText(park, report.matches) << '\n';
    out << "OpenRCT2:  " << kOpenRct2Difference << '\n';

    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Status", "Name", "Type", "Source", "File", "In OpenRCT2", "Details"});
    for (size_t i = 0; i < park.needs.size(); ++i) {
      const NeededObject& need = park.needs[i];
      const NeedMatch& match = report.matches[i];
      rows.push_back({NeedStatusText(match.status), VisibleText(NeedNameText(need)), NeedTypeText(park, need),
                      NeedSourceText(need, match), VisibleText(NeedFileText(match, objects)),
                      VisibleText(OpenRct2OutcomeText(match, objects)),
                      VisibleText(NeedDetailsText(park, need, match, objects))});
    }
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
      for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    out << '\n';
    for (const auto& row : rows) {
      std::string line;
      for (size_t c = 0; c < row.size(); ++c) {
        line += row[c];
        if (c + 1 < row.size()) line += std::string(widths[c] - DisplayWidth(row[c]) + 2, ' ');
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << '\n';
    }
  }
}

const char* const kParkTsvColumns[] = {
    "file",   "kind",       "scenario", "packed",   "checksumResult", "status",   "name",
    "identifier", "version", "type",    "typeText", "source",         "product",  "flags",
    "checksum", "fileName", "otherVersions", "openrct2", "openrct2File", "provider", "openrct2Object",
    "openrct2Version", "details",
};
const size_t kParkTsvColumnCount = std::size(kParkTsvColumns);

void WriteParkTsv(std::ostream& out, const std::vector<ParkReport>& reports, const FolderObjects& objects) {
  for (size_t c = 0; c < kParkTsvColumnCount; ++c) out << (c ? "\t" : "") << kParkTsvColumns[c];
  out << '\n';
  for (const ParkReport& report : reports) {
    const ParkFile& park = report.park;
    for (size_t i = 0; i < park.needs.size(); ++i) {
      const NeededObject& need = park.needs[i];
      const NeedMatch& match = report.matches[i];
      const bool dat = need.kind == NeedKind::Dat;
      std::string others;
      for (size_t row : match.otherVersions) others += (others.empty() ? "" : ",") + objects.FileName(row);
      const std::array<std::string, 23> cells = {
          report.path,
          ParkKindKey(park.kind),
          ScenarioNameText(park),
          std::to_string(park.packed.size()),
          ChecksumResultKey(park.checksum),
          NeedStatusKey(match.status),
          dat ? NeedNameText(need) : "",
          dat ? "" : need.identifier,
          dat ? "" : need.version,
          std::to_string(dat ? need.entry.TypeBits() : need.listType),
          NeedTypeText(park, need),
          dat ? std::to_string(need.entry.SourceCode()) : "",
          NeedSourceText(need, match),
          dat ? ChecksumText(need.entry.flags) : "",
          dat ? ChecksumText(need.entry.checksum) : "",
          dat ? StatusFile(match, objects) : "",
          others,
          OpenRct2OutcomeKey(match.openRct2),
          match.openRct2File != kNoRow ? objects.FileName(match.openRct2File) : "",
          NeedProviderKey(ProviderOf(match.openRct2)),
          match.bundled != nullptr ? match.bundled->identifier : "",
          match.otherVersion,
          NeedDetailsText(park, need, match, objects),
      };
      for (size_t c = 0; c < cells.size(); ++c) out << (c ? "\t" : "") << EscapeTsv(cells[c]);
      out << '\n';
    }
  }
}

void WriteParkJson(std::ostream& out, const std::vector<ParkReport>& reports, const ParkFolder& folder,
                   const FolderObjects& objects, const std::vector<UnreadableFile>& unreadable) {
  using nlohmann::ordered_json;
  const auto fileOrNull = [&](size_t row) { return row == kNoRow ? ordered_json() : ordered_json(objects.FileName(row)); };
  ordered_json files = ordered_json::array();
  for (const ParkReport& report : reports) {
    const ParkFile& park = report.park;
    ordered_json needs = ordered_json::array();
    for (size_t i = 0; i < park.needs.size(); ++i) {
      const NeededObject& need = park.needs[i];
      const NeedMatch& match = report.matches[i];
      ordered_json item;
      if (need.kind == NeedKind::Json) {
        item = {{"identifier", need.identifier}, {"version", need.version}, {"status", NeedStatusKey(match.status)}};
      } else {
        const std::string file = StatusFile(match, objects);
        item = {
            {"flags", ChecksumText(need.entry.flags)},
            {"name", NeedNameText(need)},
            {"checksum", ChecksumText(need.entry.checksum)},
            {"type", need.entry.TypeBits()},
            {"source", need.entry.SourceCode()},
            {"product", ObjectProductText(match.product)},
            {"inCatalogue", match.inCatalogue},
            {"status", NeedStatusKey(match.status)},
            {"file", file.empty() ? ordered_json() : ordered_json(file)},
        };
        if (match.status == NeedStatus::OtherVersion) {
          ordered_json others = ordered_json::array();
          for (size_t row : match.otherVersions) others.push_back(objects.FileName(row));
          item["otherVersions"] = std::move(others);
        }
      }
      item["openrct2"] = OpenRct2OutcomeKey(match.openRct2);
      item["openrct2File"] = fileOrNull(match.openRct2File);
      item["provider"] = NeedProviderKey(ProviderOf(match.openRct2));
      item["openrct2Object"] = match.bundled != nullptr ? ordered_json(match.bundled->identifier) : ordered_json();
      item["openrct2Version"] = match.otherVersion.empty() ? ordered_json() : ordered_json(match.otherVersion);
      needs.push_back(std::move(item));
    }
    ordered_json problems = ordered_json::array();
    for (const ParkProblem& problem : park.problems) problems.push_back(problem.text);
    const NeedCounts counts = CountNeeds(report.matches);
    files.push_back({
        {"path", report.path},
        {"kind", ParkKindKey(park.kind)},
        {"kindText", ParkKindDescription(park)},
        {"scenarioName", park.scenarioName.empty() ? ordered_json() : ordered_json(ScenarioNameText(park))},
        {"formatVersion", park.formatVersion},
        {"packed", park.packed.size()},
        {"checksumResult", ChecksumResultKey(park.checksum)},
        {"problems", std::move(problems)},
        {"openrct2Missing", counts.notFound},
        {"counts",
         {{"present", counts.present}, {"packed", counts.packed}, {"otherVersion", counts.otherVersion},
          {"missing", counts.missing}, {"openrct2", counts.openRct2}}},
        {"providers",
         {{"openrct2", counts.fromOpenRct2}, {"folder", counts.fromFolder}, {"packed", counts.fromPacked},
          {"notNeeded", counts.notNeeded}, {"none", counts.notFound}}},
        {"needs", std::move(needs)},
    });
  }
  ordered_json bad = ordered_json::array();
  for (const UnreadableFile& file : unreadable) bad.push_back({{"path", file.path}, {"message", file.message}});
  ordered_json document;
  document["folder"] = folder.path ? ordered_json{{"path", *folder.path}, {"objects", folder.listed}} : ordered_json();
  document["files"] = std::move(files);
  document["unreadable"] = std::move(bad);
  // Paths are the file system's bytes: stray bytes become U+FFFD rather than break the document.
  out << document.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace quarvel
