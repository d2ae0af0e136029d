#pragma once
// Object files of one folder that give their objects the same name: the game keeps one of
// them, and which one is not defined. Found over the rows of a scan, names compared byte
// for byte whatever the objects' types.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "park/FolderObjects.h"

namespace quarvel {

enum class ClashKind {
  Duplicate,  // the other file is the same object: the same stored header and the same MD5 digest
  SameName,   // the other file is another object of the same name
};

// One row that shares its name with another row, and the row it names in its warning.
struct NameClash {
  size_t row = 0;
  ClashKind kind = ClashKind::SameName;
  size_t other = 0;
};

// One clash per row whose name another row has too, in row order. A row names the file
// it duplicates when there is one, else another file of its name; of several, the one
// whose path comes first in byte order (so the texts do not depend on the rows' order).
std::vector<NameClash> FindNameClashes(FolderObjects& folder);

// "Duplicate of X.DAT" or "Same object name as X.DAT", X.DAT the other row's file name.
std::string NameClashText(const NameClash& clash, const FolderObjects& folder);

// Adds each clash's text to its row as a Warning (AddProblem). `rows` are the rows that
// `folder` was made over.
void AddNameClashWarnings(std::span<ObjectEntry> rows, const std::vector<NameClash>& clashes,
                          const FolderObjects& folder);

// One row's clash warning, for rows that may come from several folders.
struct RowClashWarning {
  size_t row = 0;    // the index in the rows given
  std::string text;  // NameClashText
};

// The clashes among `rows` (listed entries with full paths), each row compared only with
// the rows of its own folder (the part of the path before the file name, compared as
// SameFilePath compares). One warning per clashing row, in row order. Only the rows that
// share a name are copied and read (through `reader`), so a folder of any size costs
// little more than a pass over its names.
std::vector<RowClashWarning> FindRowNameClashes(std::span<const ObjectEntry* const> rows,
                                                const StoredHeaderReader& reader = ReadStoredHeader);

}  // namespace quarvel
