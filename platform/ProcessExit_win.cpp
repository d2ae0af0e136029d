#include "platform/ProcessExit.h"

#include <cstdlib>

namespace quarvel {

void EndProcessNow(uint32_t code) { std::_Exit(static_cast<int>(code)); }

}  // namespace quarvel
