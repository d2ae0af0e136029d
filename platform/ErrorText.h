#pragma once
// The system's message text for an error code.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarvel {

// Writes the system's message text for `code` (on POSIX an errno value, on Windows a
// system error code) into `buffer` of `size` bytes, without the line break Windows ends
// its texts with, cut to fit and zero-terminated.
// Returns false, with "" in the buffer, when the system has no text for the code.
bool SystemErrorText(uint32_t code, char* buffer, size_t size);

// The text of SystemErrorText, or "error <code>" where the system has none.
std::string SystemErrorMessage(uint32_t code);

// The calling thread's last system error code: errno, or GetLastError on Windows.
uint32_t LastSystemError();

// The codes of two failures the core finds out by itself, in this system's numbering:
// a path that leads nowhere, and a path too long for the program's buffers.
extern const uint32_t kErrorNoSuchPath;   // ENOENT; ERROR_PATH_NOT_FOUND on Windows
extern const uint32_t kErrorPathTooLong;  // ENAMETOOLONG; ERROR_FILENAME_EXCED_RANGE on Windows

}  // namespace quarvel
