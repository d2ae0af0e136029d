// The settings document loader on any file: LoadSettings reads it, SaveSettings writes
// it back, and a second load of what was written must give the same values (a damaged
// file is replaced by a sound one, never by one that reads differently).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "app/AppSettings.h"
#include "app/SettingsStore.h"

using namespace quarvel;

namespace {

bool SameRect(const SettingsRect& a, const SettingsRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch(".xml");
  if (!scratch.Write({data, size})) return 0;
  const std::string path = scratch.Path().string();

  AppSettingsRecord first;
  {
    CSettingsStore store("Quarvel", path);
    LoadSettings(store);
    first = AppSettings;
    FuzzCheck(strnlen(first.ObjDataPath, sizeof first.ObjDataPath) < sizeof first.ObjDataPath,
              "the folder path ends within its field");
    FuzzCheck(first.ObjDataPath[0] != '\0', "the folder path is never empty");
    SaveSettings(store);
  }

  CSettingsStore again("Quarvel", path);
  LoadSettings(again);
  FuzzCheck(SameRect(first.WindowPos, AppSettings.WindowPos) &&
                SameRect(first.ObjInfoPos, AppSettings.ObjInfoPos) &&
                SameRect(first.ObjViewPos, AppSettings.ObjViewPos),
            "the rectangles read back as they were written");
  FuzzCheck(std::strcmp(first.ObjDataPath, AppSettings.ObjDataPath) == 0,
            "the folder path reads back as it was written");
  return 0;
}
