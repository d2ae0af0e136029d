#pragma once
// The commands on a row that ask and tell: Delete, Archive and the writing of a clone.
// Their questions and messages go through the prompts; the files through ops/.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ObjectRows.h"
#include "ops/CloneObject.h"
#include "ops/Zip.h"

namespace quarvel {

class UserPrompts;

// The archive's name; the window passes it, relative to the working directory.
constexpr const char* kArchiveName = "Quarvel Archive.zip";
// The caption of every message of CloneObjectFile.
constexpr const char* kCopyFailedCaption = "Copy Failed";

// Deletes the file at the entry's path, then removes the entry's row (which frees the
// entry). When the file cannot be deleted (read-only, held open, not a file, gone) the
// message "Could not delete <path>." is shown and the row stays. True when deleted.
bool DeleteObjectFile(const ObjectEntry& entry, UserPrompts& prompts, ObjectRowOwner& rows);

// The Delete command for the selected row's entry: asks "Confirm File Deletion", and for
// the game's and the expansions' objects asks a second time; only Yes to every question
// goes on to DeleteObjectFile. True when the file was deleted.
bool DeleteObject(const ObjectEntry& entry, UserPrompts& prompts, ObjectRowOwner& rows);

// The Archive command for the selected row's entry: asks "Confirm Archive" for the game's
// and the expansions' objects, adds the file to the archive `archiveName` unless the
// archive holds a copy of it already (ArchiveObjectFile), then deletes the file and
// removes its row (DeleteObjectFile). Only the file whose bytes were archived is deleted:
// one changed or replaced by another program after it was read is kept, and so said. A
// file of the same name whose content differs from the archived one is kept. Failures
// are told under "Archive Failed!". True when the archive holds the object and its file
// and row are gone.
bool ArchiveObject(const ObjectEntry& entry, const char* archiveName, UserPrompts& prompts,
                   ObjectRowOwner& rows, const ArchiveStepHook& hook = {});

// Why a new name cannot name the copy's file (CloneFileNameProblem), as the clone
// dialog's hint and its failure say it, for example
// "Windows cannot hold \"|\" in a file name."; "" when it can.
std::string CloneFileNameText(std::string_view newName);

// Writes the clone (WriteObjectClone). True when the copy was written; on false the
// reason has been shown under "Copy Failed". `hook` sees each step of the write.
bool CloneObjectFile(const ObjectEntry& entry, const char* newName, uint32_t flags, UserPrompts& prompts,
                     const CloneStepHook& hook = {});

}  // namespace quarvel
