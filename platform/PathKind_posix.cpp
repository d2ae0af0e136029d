#include "platform/PathKind.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/ErrorText.h"

namespace quarvel {

PathKind QueryPathKind(const char* path, uint32_t& error) {
  struct stat info {};
  if (path == nullptr || *path == '\0') {
    error = kErrorNoSuchPath;
    return PathKind::None;
  }
  if (::stat(path, &info) != 0) {
    error = uint32_t(errno);
    return PathKind::None;
  }
  return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

}  // namespace quarvel
