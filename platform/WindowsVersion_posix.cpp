#include "platform/WindowsVersion.h"

namespace quarvel {

bool IsOldWindows() { return false; }

}  // namespace quarvel
