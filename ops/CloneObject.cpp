#include "ops/CloneObject.h"

#include <cstring>
#include <string>
#include <vector>

#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "platform/ExclusiveFile.h"
#include "platform/FolderSearch.h"
#include "platform/NewFile.h"

namespace quarvel {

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

  const std::string_view path = FieldView(entry.path);
  const std::string pathText(path);
  ExclusiveFile existing;
  if (!existing.Open(pathText.c_str())) return CloneResult::CannotRead;
  FileView view;
  if (!view.Map(existing)) return CloneResult::CannotRead;
  const std::span<const uint8_t> bytes = view.Bytes();
  ObjectHeader object;
  ChunkHeader chunk;
  if (!ReadFileHeaders(bytes, object, chunk) || bytes.size() - kFileHeaderSize < chunk.length)
    return CloneResult::CannotRead;
  const uint8_t* chunkBytes = bytes.data() + kFileHeaderSize;

  std::vector<uint8_t> decoded;
  if (!DecodeChunk(chunk.encoding, chunkBytes, chunk.length, decoded)) return CloneResult::CannotDecode;

  if (flags & kCloneMarkCustom) object.flags &= ~uint32_t(0xF0);
  std::memset(object.name, ' ', sizeof object.name);
  std::memcpy(object.name, name.data(), name.size());  // 1 to 8 characters, checked above
  object.checksum = ObjectChecksum(object.Byte0(), object.name, decoded.data(), decoded.size());
  uint8_t header[kFileHeaderSize];
  WriteFileHeaders(object, chunk, header);

  const std::string newPath = ClonePath(path, name);
  if (newPath.size() >= kMaxPath) return CloneResult::PathTooLong;

  auto step = [&](CloneStep done) { return !hook || hook(done); };
  NewFile copy;
  if (!copy.Create(newPath.c_str())) return CloneResult::CannotCreate;
  if (!step(CloneStep::CopyCreated) || !copy.Write(header, sizeof header) || !step(CloneStep::HeaderWritten) ||
      !copy.Write(chunkBytes, chunk.length) || !step(CloneStep::ChunkWritten) || !copy.Finish()) {
    copy.Discard();  // a copy that is not complete does not stay
    return CloneResult::CannotCreate;
  }
  return CloneResult::Written;
}

}  // namespace quarvel
