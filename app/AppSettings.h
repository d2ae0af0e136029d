#pragma once
// The one process-wide record of options and remembered values.
#include <cstdint>

#include "objfile/Verify.h"

namespace quarvel {

struct SettingsRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const SettingsRect&) const = default;
};

struct AppSettingsRecord {
  // Set from the command line for one run, never stored.
  bool custom = false;
  bool grid = true;
  bool verify = true;
  int32_t language = 0;
  // Kept by the settings store.
  SettingsRect WindowPos;
  SettingsRect ObjInfoPos;
  SettingsRect ObjViewPos;
  char ObjDataPath[260] = {};
  bool Subfolders = false;  // Check takes in the folder's subfolders too
};

extern AppSettingsRecord AppSettings;

// The folder used when the store holds none.
const char* DefaultObjDataPath();

// Zero bytes everywhere, then grid and verify true and language 0 (the first step of
// loading the settings).
void ResetAppSettings();

// The options of a check as the record holds them, handed to a scan as a value.
VerifyOptions VerifyOptionsOf(const AppSettingsRecord& settings);

}  // namespace quarvel
