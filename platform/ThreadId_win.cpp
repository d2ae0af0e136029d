#include "platform/ThreadId.h"

#include <windows.h>

namespace quarvel {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(GetCurrentThreadId()); }

}  // namespace quarvel
