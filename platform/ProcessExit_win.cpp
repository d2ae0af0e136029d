#include "platform/ProcessExit.h"

#include <cstdlib>

void EndProcessNow(uint32_t code) { std::_Exit(static_cast<int>(code)); }
