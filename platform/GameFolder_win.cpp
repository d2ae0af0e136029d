#include "platform/GameFolder.h"

const char* UsualGameObjDataPath() {
  return "C:\\Program Files\\Infogrames Interactive\\RollerCoaster Tycoon 2\\ObjData";
}
