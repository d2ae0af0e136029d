#pragma once
// The dialogs of the row commands and the About box, each run modally over `owner`; each
// returns when its dialog has closed.
#include <windows.h>

#include "objfile/Verify.h"

namespace quarvel {

class UserPrompts;

void RunImageViewer(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);
void RunPropertiesDialog(HWND owner, const ObjectEntry& entry);
// True when the dialog ended with OK (the copy was written).
bool RunCloneDialog(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);
void RunAboutBox(HWND owner);

}  // namespace quarvel
