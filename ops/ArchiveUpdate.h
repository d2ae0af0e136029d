#pragma once
// Putting one object file into the archive, as far as the files go: the command that
// asks and tells around it, and deletes the file afterwards, is ArchiveObject.
#include "ops/Zip.h"
#include "platform/FileStatus.h"
#include "platform/InputFile.h"

namespace quarvel {

enum class ArchiveOutcome {
  Archived,         // added, and read back from the archive now in place: the file may go
  AlreadyArchived,  // the archive holds a copy of the same bytes under the file's name: the file may go
  CannotCreate,     // the archive's name cannot be made absolute, or its new version cannot be started
  NotAnArchive,     // something of the archive's name is there that is no readable zip archive
  CannotCopy,       // the existing archive's entries cannot be copied unchanged
  CannotAdd,        // the object file cannot be opened, read or written into the archive
  DifferentCopy,    // the archive holds a file of that name with other bytes
  CannotSave,       // the new version cannot be closed, flushed or put in place
  ArchiveChanged,   // another program changed, replaced or made the archive meanwhile: it was left as it is
  CannotReadBack,   // the entries do not read back from the archive in place
};

// The object file whose bytes went into the archive (or were found there): held open
// from the moment it was read, with its identity then, so that only that file is
// deleted afterwards (DeleteHeldFile), never another one put at its name meanwhile.
struct HeldObjectFile {
  InputFile file;
  FileIdentity read;
};

// Adds the file at `path` to the archive `archiveName` (made absolute against the working
// folder), unless the archive holds a file of its name already, and tells how it went.
// An existing archive is never changed in place (CArchiveWriter); the file itself is
// never touched: on Archived and AlreadyArchived `archived` holds it. `hook` sees the
// writer's steps (fault tests).
ArchiveOutcome ArchiveObjectFile(const char* path, const char* archiveName, HeldObjectFile& archived,
                                 const ArchiveStepHook& hook = {});

}  // namespace quarvel
