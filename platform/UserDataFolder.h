#pragma once
// The user's own folder for a program's data.
#include <string>

namespace quarvel {

// The per-user data folder: %LOCALAPPDATA% on Windows (created when missing); elsewhere
// $XDG_DATA_HOME when it is an absolute path, else ".local/share" in the home folder.
// Empty when it cannot be told (no home folder).
std::string UserDataFolder();

}  // namespace quarvel
