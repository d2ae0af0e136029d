#pragma once
// Object files of one folder that give their objects the same name: the game keeps one of
// them, and which one is not defined. Found over the rows of a scan, names compared byte
// for byte whatever the objects' types.
//
// OpenRCT2's own object files clash as OpenRCT2's object index has them clash: two of
// its objects with the same identifier, or with the same DAT name (the one their
// originalId stands for), keep one of them, and which one is not predictable (the index
// takes whichever file it read first, on several threads); an OpenRCT2 object whose DAT
// name is a DAT file's always wins, the DAT file is left out.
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
  std::string text;  // NameClashText, or one of OpenRCT2's conflicts
};

// The keys that a row's object is known by, for finding the rows it may clash with: a
// DAT file's name; an OpenRCT2 object's identifier and its DAT name, when it has them.
// Two rows clash only when they share a key (and an index, below).
std::vector<std::string> ClashKeysOf(const ObjectEntry& row);

// The clashes among `rows` (listed entries with full paths), each row compared only with
// the rows of its own index: the rows of its folder (the part of the path before the file
// name, compared as SameFilePath compares), or, for a row at any depth below one of
// `trees` (folders scanned with their subfolders, each a full path), the rows of that
// whole tree, as OpenRCT2 indexes a folder with its subfolders. A warning names the other
// file by its path below the index's folder ("X.DAT", "sub/X.DAT").
//
// DAT files that share a name: one warning per clashing row, "Duplicate of X.DAT" or
// "Same object name as X.DAT". OpenRCT2's own objects, besides:
//   "Same identifier as X.parkobj: which one OpenRCT2 keeps is not predictable"
//   "Same object name as X.json: which one OpenRCT2 keeps is not predictable"
//     (two OpenRCT2 objects of one DAT name)
//   "Same object name as X.json: OpenRCT2 keeps X.json" (on a DAT file whose name one
//     OpenRCT2 object takes; "OpenRCT2 keeps one of the OpenRCT2 objects of this name"
//     when several take it) and "Same object name as Y.DAT: OpenRCT2 keeps this one" (on
//     that OpenRCT2 object).
// Of several others, the one named is the first by path. Warnings come in row order (a
// row's own in the order above). Only the DAT rows that share a name are copied and read
// (through `reader`), so a folder of any size costs little more than a pass over its
// names.
std::vector<RowClashWarning> FindRowNameClashes(std::span<const ObjectEntry* const> rows,
                                                const StoredHeaderReader& reader = ReadStoredHeader,
                                                std::span<const std::string> trees = {});

// How each of `rows` names its file for people (the system's 8-bit text): its file name,
// or, for a row at any depth below one of `trees` whose file name (ASCII case ignored)
// another row of that tree has in another folder, its path below the tree ("sub/X.DAT").
std::vector<std::string> ShownFileNames(std::span<const ObjectEntry* const> rows,
                                        std::span<const std::string> trees);

}  // namespace quarvel
