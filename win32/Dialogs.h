#pragma once
// The dialogs the main window opens on a row, from its window menu or for a dropped park.
#include "win32/WinApi.h"

namespace quarvel {

class ParkObjectsFlow;
class UserPrompts;
struct ObjectEntry;

// Each runs its dialog modally over `owner` and returns when it has closed.
void RunImageViewer(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);
void RunPropertiesDialog(HWND owner, const ObjectEntry& entry);
bool RunCloneDialog(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);  // true: ended with OK
void RunAboutBox(HWND owner);
void RunParkObjectsDialog(HWND owner, ParkObjectsFlow& flow);

}  // namespace quarvel
