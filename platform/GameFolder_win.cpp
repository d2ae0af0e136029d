#include "platform/GameFolder.h"

namespace quarvel {

const char* UsualGameObjDataPath() {
  return "C:\\Program Files\\Infogrames Interactive\\RollerCoaster Tycoon 2\\ObjData";
}

}  // namespace quarvel
