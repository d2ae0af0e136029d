#pragma once
// What a path names, asked of the file system.
#include <cstdint>

namespace quarvel {

enum class PathKind {
  None,    // nothing there, or it cannot be asked: the error tells why
  Folder,  // a folder (a link to one counts as one)
  Other,   // a file or anything else that is not a folder
};

// What is at `path`. On None `error` is the system's error code (kErrorNoSuchPath for a
// null or empty path); otherwise it is left as it was.
PathKind QueryPathKind(const char* path, uint32_t& error);

}  // namespace quarvel
