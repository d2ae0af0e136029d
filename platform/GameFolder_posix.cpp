#include "platform/GameFolder.h"

#include <cstdlib>
#include <string>

#include "platform/FolderSearch.h"

namespace quarvel {

const char* UsualGameObjDataPath() {
  static const std::string path = [] {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::string();
    std::string folder = std::string(home) +
                         "/.wine/drive_c/Program Files/Infogrames Interactive/RollerCoaster Tycoon 2/ObjData";
    return folder.size() < kMaxPath ? folder : std::string();
  }();
  return path.c_str();
}

}  // namespace quarvel
