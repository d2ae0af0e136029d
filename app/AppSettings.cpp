#include "app/AppSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

AppSettingsRecord AppSettings;

const char* DefaultObjDataPath() {
#ifdef _WIN32
  return "C:\\Program Files\\Infogrames Interactive\\RollerCoaster Tycoon 2\\ObjData";
#else
  // The game's usual place under Wine, in the user's home folder; empty without a home.
  static const std::string path = [] {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::string();
    std::string folder = std::string(home) +
                         "/.wine/drive_c/Program Files/Infogrames Interactive/RollerCoaster Tycoon 2/ObjData";
    return folder.size() < sizeof AppSettings.ObjDataPath ? folder : std::string();
  }();
  return path.c_str();
#endif
}

void ResetAppSettings() {
  std::memset(static_cast<void*>(&AppSettings), 0, sizeof AppSettings);
  AppSettings.grid = true;
  AppSettings.verify = true;
  AppSettings.language = 0;
}
