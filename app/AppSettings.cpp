#include "app/AppSettings.h"

#include <cstring>

#include "platform/GameFolder.h"

namespace quarvel {

AppSettingsRecord AppSettings;

const char* DefaultObjDataPath() {
  const char* path = UsualGameObjDataPath();
  return std::strlen(path) < sizeof AppSettings.ObjDataPath ? path : "";
}

void ResetAppSettings() {
  std::memset(static_cast<void*>(&AppSettings), 0, sizeof AppSettings);
  AppSettings.grid = true;
  AppSettings.verify = true;
  AppSettings.language = 0;
}

VerifyOptions VerifyOptionsOf(const AppSettingsRecord& settings) {
  VerifyOptions options;
  options.custom = settings.custom;
  options.verify = settings.verify;
  options.language = settings.language;
  options.subfolders = settings.Subfolders;
  return options;
}

}  // namespace quarvel
