#include "platform/ProcessExit.h"

#include <cstdlib>

namespace quarvel {

void EndProcessNow(uint32_t code) {
  std::_Exit((code & 0xFF) != 0 ? static_cast<int>(code & 0xFF) : 255);
}

}  // namespace quarvel
