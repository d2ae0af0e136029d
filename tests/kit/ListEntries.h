#pragma once
// Entries as the object list keeps them, made by hand for tests of the list.
#include <cstdint>
#include <cstring>

#include "objfile/Verify.h"

namespace quarvel {

// An entry with the fields the list shows and sorts by; the digest's first byte is
// `md5First`, its last 0xA0 + md5First % 16, all else 0.
inline ObjectEntry ListEntry(int32_t status, int32_t source, uint32_t type, const char* path, const char* name,
                             uint32_t size, uint8_t md5First, const char* details) {
  ObjectEntry e;
  std::memset(&e, 0, sizeof e);
  e.status = status;
  e.source = source;
  e.type = type;
  std::strcpy(e.path, path);
  std::memcpy(e.name, name, 8);
  e.decodedSize = size;
  e.md5[0] = md5First;
  e.md5[15] = uint8_t(0xA0 + md5First % 16);
  std::strcpy(e.details, details);
  return e;
}

}  // namespace quarvel
