#pragma once
// The system's number of the calling thread.
#include <cstdint>

namespace quarvel {

// The calling thread's identifier as the system numbers threads (gettid, or
// GetCurrentThreadId on Windows).
uint32_t CurrentThreadId();

}  // namespace quarvel
