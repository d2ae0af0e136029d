#include "app/ProgramVersion.h"

namespace quarvel {

const char* ProgramVersion() { return QUARVEL_VERSION; }

}  // namespace quarvel
