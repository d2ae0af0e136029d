#pragma once
// Deleting: the Delete command and the step that deletes an object file and removes its
// row, which Archive ends with as well.
#include "ops/OpsHost.h"

struct ObjectEntry;

// Deletes the file at the entry's path, then removes the entry's row (which frees the
// entry). When the file cannot be deleted (read-only, held open, not a file, gone) the
// message "Could not delete <path>." is shown and the row stays. True when deleted.
bool DeleteObjectFile(const ObjectEntry& entry, OpsPrompts& prompts, OpsObjectRows& rows);

// The Delete command for the selected row's entry: asks "Confirm File Deletion", and for
// the game's and the expansions' objects asks a second time; only Yes to every question
// goes on to DeleteObjectFile.
void DeleteObject(const ObjectEntry& entry, OpsPrompts& prompts, OpsObjectRows& rows);
