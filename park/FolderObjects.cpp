#include "park/FolderObjects.h"

#include <cstring>

#include "park/ParkEntry.h"
#include "objfile/DataPieces.h"
#include "platform/InputFile.h"
#include "platform/AsciiCase.h"
#include "platform/FolderSearch.h"

namespace quarvel {

namespace {

std::string NameKey(const char* name) { return std::string(name, kObjectNameLength); }

// The source code that gives the row's source back.
uint32_t SourceCodeOf(int32_t source) {
  switch (source) {
    case Game: return 8;
    case ExpansionWW: return 1;
    case ExpansionTT: return 2;
    case Custom: return 0;
    default: return 0x0F;
  }
}

}  // namespace

std::optional<ObjectHeader> ReadStoredHeader(const ObjectEntry& row) {
  InputFile file;
  uint8_t bytes[kEntrySize];
  if (!file.Open(row.path) || file.ReadAt(0, bytes, sizeof bytes) != int64_t(sizeof bytes)) return std::nullopt;
  return EntryAt(bytes);
}

bool ReadObjectIdentity(const char* path, ObjectIdentity& identity) {
  InputFile file;
  uint8_t headers[kFileHeaderSize];
  ChunkHeader chunk;
  if (!file.Open(path) || !ReadExactly(file, 0, headers, sizeof headers) ||
      !ReadFileHeaders(headers, identity.header, chunk) || file.Size() < uint64_t(kFileHeaderSize) + chunk.length ||
      !ChunkLengthDecodable(chunk.encoding, chunk.length))
    return false;
  // No more of the file than the chunk, and an Uncompressed one (its own data) a piece
  // at a time: no file decides how much memory this takes.
  if (chunk.encoding == Uncompressed) {
    FilePieces data(file, kFileHeaderSize, chunk.length);
    Md5 md5;
    if (!ForEachPiece(data, [&](std::span<const uint8_t> piece) {
          md5.Add(piece.data(), piece.size());
          return true;
        }))
      return false;
    identity.md5 = md5.Finish();
    return true;
  }
  std::vector<uint8_t> encoded(chunk.length);
  std::span<const uint8_t> decoded;
  if (!ReadExactly(file, kFileHeaderSize, encoded.data(), encoded.size()) ||
      !DecodeChunkView(chunk.encoding, encoded.data(), chunk.length, decoded))
    return false;
  identity.md5 = Md5Of(decoded.data(), decoded.size());
  return true;
}

bool SameIdentity(const ObjectIdentity& a, const ObjectIdentity& b) {
  return SameEntry(a.header, b.header) && a.md5 == b.md5;
}

FolderObjects::FolderObjects(std::span<const ObjectEntry> rows, StoredHeaderReader reader)
    : rows_(rows), reader_(std::move(reader)), headers_(rows.size()) {
  for (size_t row = 0; row < rows_.size(); ++row) {
    const ObjectEntry& entry = rows_[row];
    if (entry.format != DatFormat) {
      const std::string_view identifier = FieldView(entry.identifier);
      if (!identifier.empty()) byIdentifier_[std::string(identifier)].push_back(row);
      std::string name(FieldView(entry.name).substr(0, kObjectNameLength));
      if (!name.empty()) {
        name.resize(kObjectNameLength, ' ');
        byDatName_[name].push_back(row);
      }
      continue;
    }
    std::vector<size_t>& named = byName_[NameKey(entry.name)];
    if (named.empty()) groupOrder_.push_back(row);
    named.push_back(row);
  }
}

std::span<const size_t> FolderObjects::Named(const char* name) const {
  const auto found = byName_.find(NameKey(name));
  if (found == byName_.end()) return {};
  return found->second;
}

std::span<const size_t> FolderObjects::WithIdentifier(std::string_view identifier) const {
  const auto found = byIdentifier_.find(identifier);
  if (found == byIdentifier_.end()) return {};
  return found->second;
}

std::span<const size_t> FolderObjects::CarryingDatName(const char* name) const {
  const auto found = byDatName_.find(NameKey(name));
  if (found == byDatName_.end()) return {};
  return found->second;
}

bool FolderObjects::RefusedByOpenRct2(size_t row) const {
  return rows_[row].format != DatFormat && rows_[row].status == Error;
}

std::vector<std::span<const size_t>> FolderObjects::SharedNames() const {
  std::vector<std::span<const size_t>> groups;
  for (size_t first : groupOrder_) {
    const std::span<const size_t> named = Named(rows_[first].name);
    if (named.size() >= 2) groups.push_back(named);
  }
  return groups;
}

const ObjectHeader& FolderObjects::Header(size_t row) {
  std::optional<ObjectHeader>& header = headers_[row];
  if (!header) {
    const ObjectEntry& entry = rows_[row];
    header = reader_ ? reader_(entry) : std::nullopt;
    if (!header) {
      header.emplace();
      header->flags = (SourceCodeOf(entry.source) << 4) | (entry.type & 0x0F);
      header->checksum = entry.checksum;
    }
    // The rows are grouped by the names the scan found: the header keeps that name, also
    // for a file changed since.
    std::memcpy(header->name, entry.name, kObjectNameLength);
  }
  return *header;
}

ObjectIdentity FolderObjects::Identity(size_t row) {
  ObjectIdentity identity;
  identity.header = Header(row);
  std::memcpy(identity.md5.data(), rows_[row].md5, identity.md5.size());
  return identity;
}

std::string FolderObjects::FileName(size_t row) const {
  const std::string_view path = FieldView(rows_[row].path);
  const std::string_view name = FileNamePart(path);
  if (rows_[row].format != JsonFormat || !EqualIgnoringAsciiCase(name, "object.json") || name.size() == path.size())
    return std::string(name);
  // An object folder's file: the folder's name tells it apart.
  const std::string_view folder = path.substr(0, path.size() - name.size() - 1);
  return std::string(FileNamePart(folder)) + "/" + std::string(name);
}

}  // namespace quarvel
