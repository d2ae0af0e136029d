#pragma once
// Ending the process at once, with a status its parent can read.
#include <cstdint>

namespace quarvel {

// Ends the process without unwinding or running exit handlers. On Windows `code` is the
// whole exit code; where an exit status keeps only eight bits (POSIX) those are used,
// and 255 when they are all zero, so that a failure never reads as success.
[[noreturn]] void EndProcessNow(uint32_t code);

}  // namespace quarvel
