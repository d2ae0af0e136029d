#pragma once
// The object files of a folder as a scan listed them: its .DAT files found by their object
// names, with the 16 bytes each file's header stores (the scan's record keeps the type and
// source but not all flag bits, and the checksum it computed rather than the stored one),
// and OpenRCT2's own object files found by their identifiers and by the DAT names their
// originalIds carry.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"

namespace quarvel {

constexpr size_t kNoRow = SIZE_MAX;

// Reads the 16 stored header bytes of a row's file; nothing when it cannot be read.
using StoredHeaderReader = std::function<std::optional<ObjectHeader>(const ObjectEntry& row)>;
// The usual reader: opens the row's path without sharing and reads its first 16 bytes.
std::optional<ObjectHeader> ReadStoredHeader(const ObjectEntry& row);

// What makes an object file the same object as another: its stored header and the MD5
// digest of its decoded data. False when the file cannot be read or does not decode.
struct ObjectIdentity {
  ObjectHeader header;
  Md5Digest md5{};
};
bool ReadObjectIdentity(const char* path, ObjectIdentity& identity);
bool SameIdentity(const ObjectIdentity& a, const ObjectIdentity& b);

class FolderObjects {
public:
  // `rows` must outlive this object and keep their names.
  explicit FolderObjects(std::span<const ObjectEntry> rows, StoredHeaderReader reader = ReadStoredHeader);

  std::span<const ObjectEntry> Rows() const { return rows_; }
  // The .DAT rows whose 8 name bytes are `name`'s (8 bytes), in row order.
  std::span<const size_t> Named(const char* name) const;
  // Every group of two or more .DAT rows that share one name, in the order of their first rows.
  std::vector<std::span<const size_t>> SharedNames() const;

  // The rows of OpenRCT2's own object files (.parkobj, JSON) with this identifier, compared
  // byte for byte; and those whose originalId carries the DAT name `name` (8 bytes; a row's
  // shorter name counts as padded with blanks). In row order, refused files among them.
  std::span<const size_t> WithIdentifier(std::string_view identifier) const;
  std::span<const size_t> CarryingDatName(const char* name) const;
  // An OpenRCT2 object file that the engine refuses: the check's status is Error.
  bool RefusedByOpenRct2(size_t row) const;

  // The row's stored header, read once. A row whose file cannot be read gets one made from
  // what the row keeps: its type, its source, the checksum the scan computed.
  const ObjectHeader& Header(size_t row);
  // The row's identity: its stored header and the MD5 digest the scan computed.
  ObjectIdentity Identity(size_t row);
  // The file name part of the row's path; for an object.json, its folder's name and the
  // file's ("twister/object.json").
  std::string FileName(size_t row) const;

private:
  std::span<const ObjectEntry> rows_;
  StoredHeaderReader reader_;
  std::map<std::string, std::vector<size_t>> byName_;
  std::map<std::string, std::vector<size_t>, std::less<>> byIdentifier_;
  std::map<std::string, std::vector<size_t>> byDatName_;
  std::vector<size_t> groupOrder_;  // the first row of each name, in row order
  std::vector<std::optional<ObjectHeader>> headers_;
};

}  // namespace quarvel
