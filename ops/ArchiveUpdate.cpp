#include "ops/ArchiveUpdate.h"

#include <string>

#include "platform/FolderSearch.h"

namespace quarvel {

namespace {

// Opens the object file for reading and later deleting, and tells its identity.
bool OpenObjectFile(const char* path, HeldObjectFile& archived) {
  return archived.file.OpenForDeletion(path) && archived.file.Identity(archived.read);
}

// The file is still as it was when it was opened: what was read is what it holds.
bool StillAsOpened(const HeldObjectFile& archived) {
  FileIdentity now;
  return archived.file.Identity(now) && now == archived.read;
}

}  // namespace

ArchiveOutcome ArchiveObjectFile(const char* path, const char* archiveName, HeldObjectFile& archived,
                                 const ArchiveStepHook& hook) {
  archived.file.Close();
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
      if (!OpenObjectFile(path, archived) || !FileCrc(archived.file, crc, size) || !StillAsOpened(archived))
        return ArchiveOutcome::CannotAdd;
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
  if (!OpenObjectFile(path, archived) || !writer.Add(path, archived.file) || !StillAsOpened(archived)) {
    writer.Discard();
    return ArchiveOutcome::CannotAdd;
  }
  if (!writer.Close())
    return writer.LastFailure() == CArchiveWriter::Failure::Changed ? ArchiveOutcome::ArchiveChanged
                                                                    : ArchiveOutcome::CannotSave;

  // Every entry, not only the new one: another program that replaced the archive in the
  // moment before it was put in place would show here.
  CArchiveReader check;
  if (!check.Open(archive) || !check.ListsExactly(writer.Entries()) ||
      !check.LastEntryHolds(writer.AddedName().c_str(), writer.AddedCrc(), writer.AddedSize()))
    return ArchiveOutcome::CannotReadBack;
  return ArchiveOutcome::Archived;
}

}  // namespace quarvel
