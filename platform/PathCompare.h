#pragma once

namespace quarvel {

// Whether two paths name the same file as the file system tells names apart.

// Two full paths (the system's 8-bit texts) name the same file: byte for byte outside
// Windows; on Windows letter case does not count (an ordinal comparison ignoring case).
bool SameFilePath(const char* a, const char* b);

}  // namespace quarvel
