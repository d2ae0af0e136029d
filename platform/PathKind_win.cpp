#include "platform/PathKind.h"

#include <windows.h>

#include "platform/ErrorText.h"

namespace quarvel {

PathKind QueryPathKind(const char* path, uint32_t& error) {
  if (path == nullptr || *path == '\0') {
    error = kErrorNoSuchPath;
    return PathKind::None;
  }
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
    return PathKind::None;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::Other;
}

}  // namespace quarvel
