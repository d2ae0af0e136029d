#include "ops/CloneObject.h"

#include <cstring>
#include <string>
#include <vector>

#include "objfile/DataPieces.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "platform/FileStatus.h"
#include "platform/FolderSearch.h"
#include "platform/InputFile.h"
#include "platform/NewFile.h"
#include "platform/PathKind.h"

namespace quarvel {

CloneFileNameCheck CloneFileNameProblem(std::string_view newName) {
  const std::string_view name = TrimTrailingSpace(newName);
  for (const char c : name)
    if (c == '|') return {FileNameProblem::ForbiddenCharacter, c};
  std::string upper;
  for (const char c : name) upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return {FileNameProblem::DeviceName, 0};
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9')
    return {FileNameProblem::DeviceName, 0};
  return {};
}

namespace {

// A create-new that failed because something of that name is there already.
}  // namespace

std::string ClonePath(std::string_view path, std::string_view newName) {
  // The folder of the existing file keeps its separator; the new path is never cut short.
  const std::string_view folder = path.substr(0, path.size() - FileNamePart(path).size());
  return std::string(folder) + std::string(TrimTrailingSpace(newName)) + ".DAT";
}

CloneResult WriteObjectClone(const ObjectEntry& entry, const char* newName, uint32_t flags,
                             const CloneStepHook& hook) {
  const std::string_view current = TrimTrailingSpace(FieldView(entry.name));
  const std::string name(TrimTrailingSpace(newName != nullptr ? newName : ""));
  if (name == current) return CloneResult::SameName;
  if (!IsValidObjectName(name.c_str())) return CloneResult::InvalidName;
  if (CloneFileNameProblem(name).problem != FileNameProblem::None) return CloneResult::NotAFileName;

  const std::string_view path = FieldView(entry.path);
  const std::string pathText(path);
  InputFile existing;
  if (!existing.Open(pathText.c_str())) return CloneResult::CannotRead;
  uint8_t headers[kFileHeaderSize];
  ObjectHeader object;
  ChunkHeader chunk;
  if (!ReadExactly(existing, 0, headers, sizeof headers) || !ReadFileHeaders(headers, object, chunk) ||
      existing.Size() < uint64_t(kFileHeaderSize) + chunk.length)
    return CloneResult::CannotRead;
  if (!ChunkLengthDecodable(chunk.encoding, chunk.length)) return CloneResult::CannotDecode;

  if (flags & kCloneMarkCustom) object.flags &= ~uint32_t(0xF0);
  std::memset(object.name, ' ', sizeof object.name);
  std::memcpy(object.name, name.data(), name.size());  // 1 to 8 characters, checked above

  const std::string newPath = ClonePath(path, name);
  const bool fits = newPath.size() < kMaxPath;

  auto step = [&](CloneStep done) { return !hook || hook(done); };
  // The copy is written under a name of its own beside its path and only given its
  // name when it is whole: a stopped clone never leaves half an object under that name.
  // A name that is taken already is refused before anything is written.
  if (fits && AnythingAt(newPath.c_str())) return CloneResult::NameExists;
  NewFile copy;
  if (chunk.encoding == Uncompressed && chunk.length > kLongestRunLengthChunk) {
    if (!fits) return CloneResult::PathTooLong;
    // A chunk longer than any other encoding's is its own decoded data: it is copied a
    // piece at a time, the checksum taken on the way and written into the header last,
    // so that what is checked is what is copied.
    if (!copy.CreateBeside(newPath.c_str())) return CloneResult::CannotCreate;
    uint8_t header[kFileHeaderSize];
    WriteFileHeaders(object, chunk, header);
    if (!step(CloneStep::CopyCreated) || !copy.Write(header, sizeof header) || !step(CloneStep::HeaderWritten))
      return CloneResult::CannotCreate;
    FilePieces pieces(existing, kFileHeaderSize, chunk.length);
    ObjectChecksumState checksum(object.Byte0(), object.name);
    bool written = true;
    const bool copied = ForEachPiece(pieces, [&](std::span<const uint8_t> piece) {
      checksum.Add(piece.data(), piece.size());
      return written = copy.Write(piece.data(), piece.size());
    });
    if (!written) return CloneResult::CannotCreate;
    if (!copied) return CloneResult::CannotRead;  // shortened meanwhile
    object.checksum = checksum.Value();
    WriteFileHeaders(object, chunk, header);
    if (!copy.Seek(0) || !copy.Write(header, sizeof header) || !step(CloneStep::ChunkWritten))
      return CloneResult::CannotCreate;
  } else {
    std::vector<uint8_t> encoded(chunk.length);
    if (!ReadExactly(existing, kFileHeaderSize, encoded.data(), encoded.size())) return CloneResult::CannotRead;
    std::vector<uint8_t> decoded;
    if (!DecodeChunk(chunk.encoding, encoded.data(), chunk.length, decoded)) return CloneResult::CannotDecode;
    object.checksum = ObjectChecksum(object.Byte0(), object.name, decoded.data(), decoded.size());
    uint8_t header[kFileHeaderSize];
    WriteFileHeaders(object, chunk, header);
    if (!fits) return CloneResult::PathTooLong;
    if (!copy.CreateBeside(newPath.c_str())) return CloneResult::CannotCreate;
    if (!step(CloneStep::CopyCreated) || !copy.Write(header, sizeof header) || !step(CloneStep::HeaderWritten) ||
        !copy.Write(encoded.data(), encoded.size()) || !step(CloneStep::ChunkWritten))
      return CloneResult::CannotCreate;
  }
  // A copy that is not complete does not stay: an unfinished NewFile removes itself. It
  // never takes the place of a file that came to the name meanwhile.
  switch (copy.PlaceAs(newPath.c_str())) {
    case NewFile::PlaceResult::Placed: break;
    case NewFile::PlaceResult::Taken: return CloneResult::NameExists;
    case NewFile::PlaceResult::Failed: return CloneResult::CannotCreate;
  }
  return CloneResult::Written;
}

}  // namespace quarvel
