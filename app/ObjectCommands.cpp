/*
 * Deletes, archives and clones the object file behind a list row, and turns every failure into a
 * message for the user. File work is left to the ops and platform calls; this code asks the
 * questions, picks the message for each outcome and drops the row once its file is gone. Paths
 * stay in the system's 8-bit text for file calls and are converted to UTF-8 for messages. Deleting
 * and archiving free the entry when they return true, so a caller must not use its reference after
 * that; a false result leaves the row in place.
 */
#include "app/ObjectCommands.h"

#include <string>

#include "app/UserPrompts.h"
#include "objfile/ObjectFile.h"
#include "ops/ArchiveUpdate.h"
#include "ops/CloneObject.h"
#include "platform/FileStatus.h"
#include "platform/FolderSearch.h"
#include "platform/LocalText.h"
#include "text/FormatText.h"

namespace quarvel {

namespace {

constexpr const char* kConfirmDeleteCaption = "Confirm File Deletion";
constexpr const char* kConfirmDelete = "Are you sure you want to delete the object file \"%s\"?";
constexpr const char* kConfirmGameDelete =
    "This file is part of RCT2 or an expansion pack. Are you REALLY sure you want to delete it?";
// Shared by the Delete and Archive commands, since archiving ends with deleting the object file.
constexpr const char* kCannotDelete = "Could not delete %s.";

constexpr const char* kArchiveFailedCaption = "Archive Failed!";
constexpr const char* kConfirmArchiveCaption = "Confirm Archive";
constexpr const char* kConfirmArchive = "Are you sure you want to archive the object \"%s\"?";
constexpr const char* kCannotCreateArchive = "Could not create archive file \"%s\".";
// Takes the object's file name first and the archive second, as kCannotReadBack does;
// kArchiveChanged and kDifferentCopy take the archive first. Both arguments are plain strings, so
// a swapped pair would still compile and name the wrong file.
constexpr const char* kCannotAdd = "Could not add \"%s\" to archive file \"%s\".";
constexpr const char* kNotAnArchive =
    "Could not read archive file \"%s\". It is not a readable zip archive and was left as it is.";
constexpr const char* kCannotCopy =
    "Could not copy the entries of archive file \"%s\" unchanged. The archive was left as it is.";
constexpr const char* kCannotSave = "Could not save archive file \"%s\". The object file was kept.";
constexpr const char* kCannotReadBack =
    "Could not read \"%s\" back from archive file \"%s\". The object file was kept.";
constexpr const char* kArchiveChanged =
    "Archive file \"%s\" was changed by another program while \"%s\" was added to it. The archive was left "
    "as that program wrote it and the object file was kept.";
// Tells of a case where the archive does hold the object but the file at its path no longer
// matches, so the row stays and the command counts as not done.
constexpr const char* kReplacedMeanwhile =
    "%s was changed or replaced by another program after it was archived. The file there now was kept.";
constexpr const char* kDifferentCopy =
    "Archive file \"%s\" already holds a different \"%s\". The object file was kept.";

constexpr const char* kSameName = "The new name must be different from the current name.";
constexpr const char* kInvalidName = "The new name is not valid.";
constexpr const char* kCannotRead = "Could not read in existing .DAT file.";
constexpr const char* kCannotDecode = "Could not decompress existing .DAT file.";
constexpr const char* kCannotCreate = "Could not create the new .DAT file.";
constexpr const char* kNameExists =
    "Could not create the new .DAT file: \"%s\" exists already in the object's folder. Choose another name.";
constexpr const char* kPathTooLong =
    "The new .DAT file's path would be too long. Choose a shorter name or move the object "
    "to a folder with a shorter path.";

}  // namespace

// The file goes first and the row second, so a failed delete leaves the list still showing a file
// that is there. The path is copied into a string because the delete call needs terminated text,
// and it is passed in its 8-bit form; UTF-8 is made just for the message.
bool DeleteObjectFile(const ObjectEntry& entry, UserPrompts& prompts, ObjectRowOwner& rows) {
  const std::string path(FieldView(entry.path));
  if (!DeleteFileAt(path.c_str())) {
    ShowFailure(prompts, FormatText(kCannotDelete, Utf8FromLocalText(path).c_str()));
    return false;
  }
  rows.RemoveObjectRow(&entry);  // frees the entry: nothing of it is used after this
  return true;
}

bool DeleteObject(const ObjectEntry& entry, UserPrompts& prompts, ObjectRowOwner& rows) {
  const std::string path = Utf8FromLocalText(FieldView(entry.path));
  if (!AskYesNo(prompts, kConfirmDeleteCaption, FormatText(kConfirmDelete, path.c_str()))) return false;
  // The second question comes after a Yes to the first and just for game or expansion objects; a
  // No to either returns before anything is touched.
  if (IsGameOrExpansion(entry.source) && !AskYesNo(prompts, kConfirmDeleteCaption, kConfirmGameDelete)) return false;
  return DeleteObjectFile(entry, prompts, rows);
}

// Objects that are not from the game or an expansion are archived without a question. The texts
// for messages are built up front; a null archive name becomes empty text there, while
// ArchiveObjectFile gets the pointer as it came.
bool ArchiveObject(const ObjectEntry& entry, const char* archiveName, UserPrompts& prompts, ObjectRowOwner& rows,
                   const ArchiveStepHook& hook) {
  const std::string path(FieldView(entry.path));
  const std::string fileName = Utf8FromLocalText(FileNamePart(path));
  const std::string archive = Utf8FromLocalText(archiveName != nullptr ? archiveName : "");
  if (IsGameOrExpansion(entry.source) &&
      !AskYesNo(prompts, kConfirmArchiveCaption, FormatText(kConfirmArchive, fileName.c_str())))
    return false;

  std::string failure;
  HeldObjectFile archived;
  switch (ArchiveObjectFile(path.c_str(), archiveName, archived, hook)) {
    case ArchiveOutcome::Archived:
    // Finding the copy already in the archive counts as success too, so the object file is deleted
    // although nothing was added.
    case ArchiveOutcome::AlreadyArchived:
      // Only the file whose bytes the archive holds goes, never one put at its name since.
      switch (DeleteHeldFile(archived.file, path.c_str(), archived.read)) {
        case HeldDelete::Deleted: rows.RemoveObjectRow(&entry); return true;  // frees the entry
        case HeldDelete::Changed:
          ShowFailure(prompts, FormatText(kReplacedMeanwhile, Utf8FromLocalText(path).c_str()));
          return false;
        case HeldDelete::Refused:
          ShowFailure(prompts, FormatText(kCannotDelete, Utf8FromLocalText(path).c_str()));
          return false;
      }
      // The three results above have all returned; this keeps any other value from running on into
      // the next case and reporting that the archive could not be created.
      return false;
    case ArchiveOutcome::CannotCreate: failure = FormatText(kCannotCreateArchive, archive.c_str()); break;
    case ArchiveOutcome::NotAnArchive: failure = FormatText(kNotAnArchive, archive.c_str()); break;
    case ArchiveOutcome::CannotCopy: failure = FormatText(kCannotCopy, archive.c_str()); break;
    case ArchiveOutcome::CannotAdd: failure = FormatText(kCannotAdd, fileName.c_str(), archive.c_str()); break;
    case ArchiveOutcome::DifferentCopy: failure = FormatText(kDifferentCopy, archive.c_str(), fileName.c_str()); break;
    case ArchiveOutcome::CannotSave: failure = FormatText(kCannotSave, archive.c_str()); break;
    case ArchiveOutcome::ArchiveChanged:
      failure = FormatText(kArchiveChanged, archive.c_str(), fileName.c_str());
      break;
    case ArchiveOutcome::CannotReadBack:
      failure = FormatText(kCannotReadBack, fileName.c_str(), archive.c_str());
      break;
  }
  // Reached when archiving itself failed: neither the delete nor the row removal has run, so the
  // entry is still valid.
  prompts.ShowMessage(failure, kArchiveFailedCaption, MessageIcon::Error, MessageButtons::Ok);
  return false;
}

std::string CloneFileNameText(std::string_view newName) {
  const CloneFileNameCheck check = CloneFileNameProblem(newName);
  switch (check.problem) {
    case FileNameProblem::None: return {};
    case FileNameProblem::ForbiddenCharacter:
      return FormatText("Windows cannot hold \"%c\" in a file name.", check.character);
    // Trailing space is trimmed before the name is shown, so "CON " reads as "CON.DAT: CON names a
    // device". The trimmed views are copied into strings to get terminated text, and those
    // temporaries last until FormatText returns.
    case FileNameProblem::DeviceName:
      return FormatText("Windows cannot hold a file named %s.DAT: %s names a device.",
                        std::string(TrimTrailingSpace(newName)).c_str(), std::string(TrimTrailingSpace(newName)).c_str());
  }
  return {};
}

bool CloneObjectFile(const ObjectEntry& entry, const char* newName, uint32_t flags, UserPrompts& prompts,
                     const CloneStepHook& hook) {
  const char* message = nullptr;
  // Owns the texts built at run time. It is declared outside the switch because message may point
  // into it and must stay valid until ShowMessage has run.
  std::string told;
  switch (WriteObjectClone(entry, newName, flags, hook)) {
    case CloneResult::Written: return true;
    case CloneResult::SameName: message = kSameName; break;
    case CloneResult::InvalidName: message = kInvalidName; break;
    case CloneResult::CannotRead: message = kCannotRead; break;
    case CloneResult::CannotDecode: message = kCannotDecode; break;
    case CloneResult::PathTooLong: message = kPathTooLong; break;
    case CloneResult::CannotCreate: message = kCannotCreate; break;
    case CloneResult::NotAFileName:
      // Runs the name check again to learn the exact reason, which the result code alone does not
      // carry. A null name is replaced by empty text because a string_view must not be built from
      // a null pointer.
      told = CloneFileNameText(newName != nullptr ? newName : "");
      message = told.c_str();
      break;
    case CloneResult::NameExists: {
      // Rebuilds the copy's path from the original's path and the new name, so that the message
      // names the file that is in the way; its folder is left out.
      const std::string path = ClonePath(FieldView(entry.path), newName != nullptr ? newName : "");
      told = FormatText(kNameExists, Utf8FromLocalText(FileNamePart(path)).c_str());
      message = told.c_str();
      break;
    }
  }
  prompts.ShowMessage(message, kCopyFailedCaption, MessageIcon::Information, MessageButtons::Ok);
  return false;
}

}  // namespace quarvel
