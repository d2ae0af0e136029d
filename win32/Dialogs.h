#pragma once
// The dialogs the main window opens on a row, from its window menu or for a dropped park.
#include "win32/WinApi.h"

#include <string>

namespace quarvel {

class ParkObjectsFlow;
class UserPrompts;
struct ObjectEntry;

// Each runs its dialog modally over `owner` and returns when it has closed.
void RunImageViewer(HWND owner, const ObjectEntry& entry, UserPrompts& prompts);
void RunPropertiesDialog(HWND owner, const ObjectEntry& entry);
// True when it ended with OK; `writtenPath` is then the copy's path.
bool RunCloneDialog(HWND owner, const ObjectEntry& entry, UserPrompts& prompts, std::string* writtenPath = nullptr);
void RunAboutBox(HWND owner);
void RunParkObjectsDialog(HWND owner, ParkObjectsFlow& flow);

}  // namespace quarvel
