#pragma once
// The dialogs the main window opens on a row or from its window menu.
#include "win32/WinApi.h"

namespace quarvel {

class UserPrompts;
struct ObjectEntry;

// Each runs its dialog modally over `owner` and returns when it has closed.
void RunImageViewer(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);
void RunPropertiesDialog(HWND owner, const ObjectEntry& entry);
bool RunCloneDialog(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);  // true: ended with OK
void RunAboutBox(HWND owner);

}  // namespace quarvel
