#include "ops/DeleteObject.h"

#include <string>

#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "ops/OpsText.h"
#include "platform/FileStatus.h"

namespace {

constexpr const char* kConfirmCaption = "Confirm File Deletion";
constexpr const char* kConfirmDelete = "Are you sure you want to delete the object file \"%s\"?";
constexpr const char* kConfirmGameDelete =
    "This file is part of RCT2 or an expansion pack. Are you REALLY sure you want to delete it?";
constexpr const char* kCannotDelete = "Could not delete %s.";

}  // namespace

bool DeleteObjectFile(const ObjectEntry& entry, OpsPrompts& prompts, OpsObjectRows& rows) {
  const std::string path(FieldView(entry.path));
  if (!DeleteFileAt(path.c_str())) {
    prompts.ShowMessage("Quarvel", ops::FormatText(kCannotDelete, path.c_str()).c_str(), PromptIcon::Error);
    return false;
  }
  rows.RemoveObjectRow(&entry);  // frees the entry: nothing of it is used after this
  return true;
}

void DeleteObject(const ObjectEntry& entry, OpsPrompts& prompts, OpsObjectRows& rows) {
  const std::string path(FieldView(entry.path));
  if (!prompts.AskYesNo(kConfirmCaption, ops::FormatText(kConfirmDelete, path.c_str()).c_str())) return;
  if (IsGameOrExpansion(entry.source)) {
    if (!prompts.AskYesNo(kConfirmCaption, kConfirmGameDelete)) return;
  }
  DeleteObjectFile(entry, prompts, rows);
}
