#pragma once
// The object files of a folder as a scan listed them, found by their object names, with
// the 16 bytes each file's header stores (the scan's record keeps the type and source
// but not all flag bits, and the checksum it computed rather than the stored one).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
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
  // The rows whose 8 name bytes are `name`'s (8 bytes), in row order.
  std::span<const size_t> Named(const char* name) const;
  // Every group of two or more rows that share one name, in the order of their first rows.
  std::vector<std::span<const size_t>> SharedNames() const;

  // The row's stored header, read once. A row whose file cannot be read gets one made from
  // what the row keeps: its type, its source, the checksum the scan computed.
  const ObjectHeader& Header(size_t row);
  // The row's identity: its stored header and the MD5 digest the scan computed.
  ObjectIdentity Identity(size_t row);
  // The file name part of the row's path.
  std::string FileName(size_t row) const;

private:
  std::span<const ObjectEntry> rows_;
  StoredHeaderReader reader_;
  std::map<std::string, std::vector<size_t>> byName_;
  std::vector<size_t> groupOrder_;  // the first row of each name, in row order
  std::vector<std::optional<ObjectHeader>> headers_;
};

}  // namespace quarvel
