#include "app/AppSettings.h"

#include <cstring>

AppSettingsRecord AppSettings;

const char* DefaultObjDataPath() {
#ifdef _WIN32
  return "C:\\Program Files\\Infogrames Interactive\\RollerCoaster Tycoon 2\\ObjData";
#else
  return "";
#endif
}

void ResetAppSettings() {
  std::memset(static_cast<void*>(&AppSettings), 0, sizeof AppSettings);
  AppSettings.grid = true;
  AppSettings.verify = true;
  AppSettings.language = 0;
}
