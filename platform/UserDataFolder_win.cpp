#include "platform/UserDataFolder.h"

#include <windows.h>
#include <shlobj.h>

namespace quarvel {

std::string UserDataFolder() {
  char folder[MAX_PATH] = {};
  if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
    return std::string();
  return folder;
}

}  // namespace quarvel
