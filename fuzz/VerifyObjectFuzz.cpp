// VerifyObjectFile on a whole object file made of the input's bytes, once with the
// default options and once with custom, noverify and another language. The entry must
// come out whole however damaged the file is, and the same check of the bytes held in
// memory (VerifyObjectBytes) must fill the very same entry; so must the scan's batched
// check (the file three times in one batch, its digests computed together).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "objfile/ObjectLayout.h"
#include "objfile/ObjectFile.h"
#include "objfile/ParallelScan.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace {

bool Terminated(const char* text, size_t size, size_t maxLength) {
  const size_t length = strnlen(text, size);
  return length < size && length <= maxLength;
}

void CheckEntry(const ObjectEntry& entry, bool listed, size_t fileSize) {
  FuzzCheck(Terminated(entry.details, sizeof entry.details, kMaxDetailsLength),
            "details end within 254 characters");
  FuzzCheck(entry.status >= Error && entry.status <= Ok, "status is a VerifyStatus");
  if (!listed) return;
  FuzzCheck(entry.type < kObjectTypeCount, "a listed entry has a known type");
  FuzzCheck(entry.source >= Unknown && entry.source <= Custom, "source is an ObjectSource");
  FuzzCheck(entry.fileSize == fileSize, "fileSize is the file's length");
  FuzzCheck(entry.decodedSize > 0, "a listed entry has decoded data");
  FuzzCheck(entry.name[kObjectNameLength] == '\0', "name is 8 bytes and a zero");
  FuzzCheck(Terminated(entry.stringText, sizeof entry.stringText, 254), "stringText ends within 254");
  FuzzCheck((entry.status == Ok) == (entry.details[0] == '\0'), "Ok exactly when nothing was found");
  if (entry.imageCount == 0) {
    FuzzCheck(entry.imageDirectoryOffset == 0, "no directory without images");
  } else {
    FuzzCheck(entry.imageCount >= 1 && entry.imageCount < kMaxImageCount, "image count 1 to 32766");
    FuzzCheck(entry.imageDirectoryOffset > 0 &&
                  uint64_t(entry.imageDirectoryOffset) + 4 <= entry.decodedSize,
              "the directory's count lies inside the decoded data");
  }
}

bool Check(const ScratchFile& scratch, std::span<const uint8_t> bytes, const VerifyOptions& options) {
  ObjectEntry entry;
  const bool listed = VerifyObjectPath(scratch.Path().c_str(), entry, options) == VerifyOutcome::Listed;
  CheckEntry(entry, listed, bytes.size());
  ObjectEntry inMemory;
  std::memset(&inMemory, 0, sizeof inMemory);
  std::memcpy(inMemory.path, entry.path, sizeof inMemory.path);
  FuzzCheck(VerifyObjectBytes(bytes, inMemory, options) == listed, "the bytes in memory are listed alike");
  // An empty file is a file that could not be read; empty bytes are bytes too short.
  if (!bytes.empty())
    FuzzCheck(std::memcmp(&entry, &inMemory, sizeof entry) == 0, "the bytes in memory fill the same entry");

  int asked = 0;
  CheckFilesInOrder(
      1, options,
      [&](std::string& path) {
        if (asked == 3) return false;
        ++asked;
        path = scratch.Path().string();
        return true;
      },
      [&](const CheckedFile& file) {
        FuzzCheck(file.Listed() == listed, "the scan lists the file alike");
        FuzzCheck(std::memcmp(&file.entry, &entry, sizeof entry) == 0, "the scan fills the same entry");
        return true;
      });
  return listed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch(".DAT");
  if (!scratch.Write({data, size})) return 0;

  const std::span<const uint8_t> bytes(data, size);
  VerifyOptions usual;
  const bool listed = Check(scratch, bytes, usual);

  VerifyOptions other;
  other.custom = true;
  other.verify = false;
  other.language = FuzzLanguage(size > 4 ? data[4] : 0);
  const bool listedOther = Check(scratch, bytes, other);
  FuzzCheck(listed || !listedOther, "custom never lists a file the usual check refuses");
  return 0;
}
