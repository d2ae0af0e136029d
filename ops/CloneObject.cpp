#include "ops/CloneObject.h"

#include <cstring>
#include <vector>

#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "ops/OpsText.h"
#include "platform/InputFile.h"
#include "platform/FolderSearch.h"
#include "platform/NewFile.h"

namespace {

constexpr const char* kSameName = "The new name must be different from the current name.";
constexpr const char* kInvalidName = "The new name is not valid.";
constexpr const char* kCannotRead = "Could not read in existing .DAT file.";
constexpr const char* kCannotDecode = "Could not decompress existing .DAT file.";
constexpr const char* kCannotCreate = "Could not create the new .DAT file.";
constexpr const char* kPathTooLong =
    "The new .DAT file's path would be too long. Choose a shorter name or move the object "
    "to a folder with a shorter path.";

bool Fail(OpsPrompts& prompts, const char* message) {
  prompts.ShowMessage(kCopyFailedCaption, message, PromptIcon::Information);
  return false;
}

}  // namespace

bool CloneObjectFile(const ObjectEntry& entry, const char* newName, uint32_t flags, OpsPrompts& prompts) {
  const std::string_view current = TrimTrailingSpace(FieldView(entry.name));
  const std::string name(TrimTrailingSpace(newName != nullptr ? newName : ""));
  if (name == current) return Fail(prompts, kSameName);
  if (!IsValidObjectName(name.c_str())) return Fail(prompts, kInvalidName);

  const std::string_view path = FieldView(entry.path);
  const std::string pathText(path);
  InputFile existing;
  if (!existing.Open(pathText.c_str())) return Fail(prompts, kCannotRead);
  FileView view;
  if (!view.Map(existing)) return Fail(prompts, kCannotRead);
  const std::span<const uint8_t> bytes = view.Bytes();
  ObjectHeader object;
  ChunkHeader chunk;
  if (!ReadFileHeaders(bytes, object, chunk) || bytes.size() - kFileHeaderSize < chunk.length)
    return Fail(prompts, kCannotRead);
  const uint8_t* chunkBytes = bytes.data() + kFileHeaderSize;

  std::vector<uint8_t> decoded;
  if (!DecodeChunk(chunk.encoding, chunkBytes, chunk.length, decoded)) return Fail(prompts, kCannotDecode);

  if (flags & kCloneMarkCustom) object.flags &= ~uint32_t(0xF0);
  std::memset(object.name, ' ', sizeof object.name);
  std::memcpy(object.name, name.data(), name.size());  // 1 to 8 characters, checked above
  object.checksum = ObjectChecksum(object.Byte0(), object.name, decoded.data(), decoded.size());
  uint8_t header[kFileHeaderSize];
  WriteFileHeaders(object, chunk, header);

  // The folder of the existing file keeps its separator; the new path is never cut short.
  const std::string_view folder = path.substr(0, path.size() - FileNamePart(path).size());
  const std::string newPath = std::string(folder) + name + ".DAT";
  if (newPath.size() >= kMaxPath) return Fail(prompts, kPathTooLong);

  NewFile copy;
  if (!copy.Create(newPath.c_str())) return Fail(prompts, kCannotCreate);
  if (!copy.Write(header, sizeof header) || !copy.Write(chunkBytes, chunk.length) || !copy.Finish()) {
    copy.Discard();  // a copy that is not complete does not stay
    return Fail(prompts, kCannotCreate);
  }
  return true;
}
