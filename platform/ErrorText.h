#pragma once
// The system's message text for an error code.
#include <cstddef>
#include <cstdint>

// Writes the system's message text for `code` (on POSIX an errno value, on Windows a
// system error code) into `buffer` of `size` bytes, cut to fit and zero-terminated.
// Returns false, with "" in the buffer, when the system has no text for the code.
bool SystemErrorText(uint32_t code, char* buffer, size_t size);
