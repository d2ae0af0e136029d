#include "platform/WindowsVersion.h"

bool IsOldWindows() { return false; }
