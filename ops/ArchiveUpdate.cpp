#include "ops/ArchiveUpdate.h"

#include <string>

#include "platform/FolderSearch.h"

namespace quarvel {

ArchiveOutcome ArchiveObjectFile(const char* path, const char* archiveName, const ArchiveStepHook& hook) {
  const std::string fileName(FileNamePart(path != nullptr ? path : ""));
  const char* archive = archiveName != nullptr ? archiveName : "";

  std::string archivePath;
  if (!AbsoluteArchivePath(archive, archivePath)) return ArchiveOutcome::CannotCreate;
  const bool exists = SomethingIsAt(archivePath);
  if (exists) {
    CArchiveReader reader;
    if (!reader.Open(archive)) return ArchiveOutcome::NotAnArchive;
    if (reader.Find(fileName.c_str())) {
      // Archived already: the file may go only when the archive holds the same bytes.
      uint32_t crc = 0;
      uint64_t size = 0;
      if (!FileCrc(path, crc, size)) return ArchiveOutcome::CannotAdd;
      if (!reader.FindCopy(fileName.c_str(), crc, size)) return ArchiveOutcome::DifferentCopy;
      return ArchiveOutcome::AlreadyArchived;
    }
  }

  CArchiveWriter writer;
  writer.SetStepHook(hook);
  if (!writer.Open(archive, exists)) {
    return writer.LastFailure() == CArchiveWriter::Failure::CannotCopy ? ArchiveOutcome::CannotCopy
                                                                       : ArchiveOutcome::CannotCreate;
  }
  if (!writer.Add(path)) {
    writer.Discard();
    return ArchiveOutcome::CannotAdd;
  }
  if (!writer.Close()) return ArchiveOutcome::CannotSave;

  CArchiveReader check;
  if (!check.Open(archive) || !check.LastEntryHolds(writer.AddedName().c_str(), writer.AddedCrc(), writer.AddedSize()))
    return ArchiveOutcome::CannotReadBack;
  return ArchiveOutcome::Archived;
}

}  // namespace quarvel
