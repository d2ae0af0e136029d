#include "park/NameClashes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/AsciiCase.h"
#include "platform/FolderSearch.h"
#include "platform/PathCompare.h"

namespace quarvel {

std::vector<NameClash> FindNameClashes(FolderObjects& folder) {
  const auto PathBefore = [&](size_t a, size_t b) {
    return FieldView(folder.Rows()[a].path) < FieldView(folder.Rows()[b].path);
  };
  std::vector<NameClash> clashes;
  for (const std::span<const size_t> group : folder.SharedNames()) {
    std::vector<ObjectIdentity> identities;
    for (size_t row : group) identities.push_back(folder.Identity(row));
    for (size_t i = 0; i < group.size(); ++i) {
      // The file named is the first by path among the duplicates, else among all the
      // others: the same text whatever order the rows came in.
      NameClash clash{group[i], ClashKind::SameName, kNoRow};
      for (size_t j = 0; j < group.size(); ++j) {
        if (j == i) continue;
        const ClashKind kind = SameIdentity(identities[i], identities[j]) ? ClashKind::Duplicate : ClashKind::SameName;
        if (clash.other == kNoRow || (kind == ClashKind::Duplicate && clash.kind == ClashKind::SameName) ||
            (kind == clash.kind && PathBefore(group[j], clash.other))) {
          clash.kind = kind;
          clash.other = group[j];
        }
      }
      clashes.push_back(clash);
    }
  }
  std::sort(clashes.begin(), clashes.end(), [](const NameClash& a, const NameClash& b) { return a.row < b.row; });
  return clashes;
}

std::string NameClashText(const NameClash& clash, const FolderObjects& folder) {
  return (clash.kind == ClashKind::Duplicate ? "Duplicate of " : "Same object name as ") + folder.FileName(clash.other);
}

void AddNameClashWarnings(std::span<ObjectEntry> rows, const std::vector<NameClash>& clashes,
                          const FolderObjects& folder) {
  for (const NameClash& clash : clashes)
    if (clash.row < rows.size()) AddProblem(rows[clash.row], NameClashText(clash, folder).c_str(), Warning);
}

namespace {

bool IsDatRow(const ObjectEntry& row) { return row.format == DatFormat; }

// The DAT name an OpenRCT2 object stands for, when it has one.
bool HasDatName(const ObjectEntry& row) { return IsDatRow(row) || row.name[0] != '\0'; }

std::string NameKey(const ObjectEntry& row) { return "n" + std::string(row.name, kObjectNameLength); }
std::string IdentifierKey(const ObjectEntry& row) { return "i" + std::string(FieldView(row.identifier)); }

// The rows' indexes, each told once: a tree scanned with its subfolders is one, any other
// folder (a path's text up to the file name) one of its own. Each has the folder its
// files are named from, with its separator.
class IndexFolders {
public:
  explicit IndexFolders(std::span<const std::string> trees) {
    for (const std::string& tree : trees) {
      if (tree.empty()) continue;
      folders_.push_back(IsPathSeparator(tree.back()) ? tree : tree + kPathSeparator);
    }
    trees_ = folders_.size();
  }

  size_t Of(const ObjectEntry& row) {
    const std::string_view path = FieldView(row.path);
    for (size_t i = 0; i < trees_; ++i) {
      const std::string& tree = folders_[i];
      if (path.size() > tree.size() && SameFilePath(std::string(path.substr(0, tree.size())).c_str(), tree.c_str()))
        return i;
    }
    const std::string folder(path.substr(0, path.size() - FileNamePart(path).size()));
    // Rows of one folder mostly come one after another.
    if (last_ < folders_.size() && folders_[last_] == folder) return last_;
    for (size_t i = trees_; i < folders_.size(); ++i)
      if (SameFilePath(folders_[i].c_str(), folder.c_str())) return last_ = i;
    folders_.push_back(folder);
    return last_ = folders_.size() - 1;
  }
  size_t Count() const { return folders_.size(); }
  bool IsTree(size_t index) const { return index < trees_; }
  // The row's path below the folder of its index.
  std::string Shown(const ObjectEntry& row, size_t index) const {
    const std::string_view path = FieldView(row.path);
    const size_t folder = folders_[index].size();
    return std::string(path.size() > folder ? path.substr(folder) : FileNamePart(path));
  }

private:
  std::vector<std::string> folders_;  // the trees first
  size_t trees_ = 0;
  size_t last_ = SIZE_MAX;
};

// The rows of each index that share a key, in the order of their first rows.
using KeyGroups = std::vector<std::vector<size_t>>;
KeyGroups SharedKeys(std::span<const ObjectEntry* const> rows, const std::vector<size_t>& indexOf,
                     const std::function<bool(const ObjectEntry&)>& has,
                     const std::function<std::string(const ObjectEntry&)>& key) {
  std::unordered_map<std::string, size_t> groupOf;
  KeyGroups groups;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (!has(*rows[row])) continue;
    std::string k = key(*rows[row]);
    k.append(reinterpret_cast<const char*>(&indexOf[row]), sizeof indexOf[row]);
    const auto [at, added] = groupOf.emplace(std::move(k), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(row);
  }
  std::erase_if(groups, [](const std::vector<size_t>& group) { return group.size() < 2; });
  return groups;
}

}  // namespace

std::vector<std::string> ClashKeysOf(const ObjectEntry& row) {
  std::vector<std::string> keys;
  if (HasDatName(row)) keys.push_back(NameKey(row));
  if (!IsDatRow(row) && row.identifier[0] != '\0') keys.push_back(IdentifierKey(row));
  return keys;
}

std::vector<RowClashWarning> FindRowNameClashes(std::span<const ObjectEntry* const> rows,
                                                const StoredHeaderReader& reader,
                                                std::span<const std::string> trees) {
  IndexFolders indexes(trees);
  std::vector<size_t> indexOf(rows.size());
  for (size_t row = 0; row < rows.size(); ++row) indexOf[row] = indexes.Of(*rows[row]);
  const auto PathBefore = [&](size_t a, size_t b) { return FieldView(rows[a]->path) < FieldView(rows[b]->path); };
  // The first by path of `candidates` other than `row`.
  const auto FirstOther = [&](const std::vector<size_t>& candidates, size_t row) {
    size_t first = kNoRow;
    for (size_t other : candidates)
      if (other != row && (first == kNoRow || PathBefore(other, first))) first = other;
    return first;
  };
  const auto Shown = [&](size_t row) { return indexes.Shown(*rows[row], indexOf[row]); };

  // Each warning with its row and its rank among the row's warnings.
  struct Found {
    size_t row, rank;
    std::string text;
  };
  std::vector<Found> found;

  // DAT files that share a name, copied so that FolderObjects can look at them.
  for (std::vector<size_t>& group :
       SharedKeys(rows, indexOf, IsDatRow, [](const ObjectEntry& row) { return NameKey(row); })) {
    std::vector<ObjectEntry> copies;
    copies.reserve(group.size());
    for (size_t row : group) copies.push_back(*rows[row]);
    FolderObjects folder(copies, reader);
    for (const NameClash& clash : FindNameClashes(folder))
      found.push_back({group[clash.row], 0,
                       (clash.kind == ClashKind::Duplicate ? "Duplicate of " : "Same object name as ") +
                           Shown(group[clash.other])});
  }

  // OpenRCT2's objects that share an identifier.
  const auto IsOpenRct2 = [](const ObjectEntry& row) { return !IsDatRow(row) && row.identifier[0] != '\0'; };
  for (const std::vector<size_t>& group : SharedKeys(rows, indexOf, IsOpenRct2, IdentifierKey))
    for (size_t row : group)
      found.push_back({row, 1, "Same identifier as " + Shown(FirstOther(group, row)) +
                                   ": which one OpenRCT2 keeps is not predictable"});

  // DAT names that OpenRCT2's objects take: they win over DAT files, not over each other.
  for (const std::vector<size_t>& group : SharedKeys(rows, indexOf, HasDatName, NameKey)) {
    std::vector<size_t> dats, objects;
    for (size_t row : group) (IsDatRow(*rows[row]) ? dats : objects).push_back(row);
    if (objects.empty()) continue;
    for (size_t row : dats) {
      const std::string other = Shown(FirstOther(objects, row));
      found.push_back({row, 2, "Same object name as " + other + ": OpenRCT2 keeps " +
                                   (objects.size() == 1 ? other : "one of the OpenRCT2 objects of this name")});
    }
    for (size_t row : objects) {
      if (objects.size() == 1)
        found.push_back({row, 2, "Same object name as " + Shown(FirstOther(dats, row)) + ": OpenRCT2 keeps this one"});
      else {
        // Objects of one identifier are told of already.
        std::vector<size_t> others;
        for (size_t other : objects)
          if (rows[row]->identifier[0] == '\0' || FieldView(rows[other]->identifier) != FieldView(rows[row]->identifier))
            others.push_back(other);
        if (!others.empty())
          found.push_back({row, 2, "Same object name as " + Shown(FirstOther(others, row)) +
                                       ": which one OpenRCT2 keeps is not predictable"});
      }
    }
  }

  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.row != b.row ? a.row < b.row : a.rank < b.rank; });
  std::vector<RowClashWarning> warnings;
  warnings.reserve(found.size());
  for (Found& f : found) warnings.push_back({f.row, std::move(f.text)});
  return warnings;
}

std::vector<std::string> ShownFileNames(std::span<const ObjectEntry* const> rows,
                                        std::span<const std::string> trees) {
  IndexFolders indexes(trees);
  std::vector<std::string> shown(rows.size());
  // The rows of each tree by their folded file names, with the folders they are in.
  struct Named {
    std::vector<size_t> rows;
    std::vector<std::string_view> folders;
  };
  std::unordered_map<std::string, Named> byName;
  std::vector<size_t> indexOf(rows.size());
  for (size_t row = 0; row < rows.size(); ++row) {
    const std::string_view path = FieldView(rows[row]->path);
    const std::string_view name = FileNamePart(path);
    shown[row] = std::string(name);
    indexOf[row] = indexes.Of(*rows[row]);
    if (!indexes.IsTree(indexOf[row])) continue;
    std::string key(name);
    for (char& c : key) c = AsciiLower(c);
    key.append(reinterpret_cast<const char*>(&indexOf[row]), sizeof indexOf[row]);
    Named& named = byName[key];
    named.rows.push_back(row);
    const std::string_view folder = path.substr(0, path.size() - name.size());
    if (std::none_of(named.folders.begin(), named.folders.end(),
                     [&](std::string_view other) { return SameFilePath(std::string(other).c_str(), std::string(folder).c_str()); }))
      named.folders.push_back(folder);
  }
  for (const auto& [key, named] : byName)
    if (named.folders.size() >= 2)
      for (size_t row : named.rows) shown[row] = indexes.Shown(*rows[row], indexOf[row]);
  return shown;
}

}  // namespace quarvel
