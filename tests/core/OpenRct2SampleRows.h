#pragma once
// The real OpenRCT2 objects of the shared samples (below objects-openrct2/), each with the
// row the check gives it.
#include <cstdint>

#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"

namespace quarvel {

struct OpenRct2SampleRow {
  const char* file;  // below objects-openrct2/
  int32_t status;
  const char* identifier;
  uint32_t type;
  int32_t source;
  const char* version;
  int32_t imageCount;
};

inline constexpr OpenRct2SampleRow kOpenRct2Samples[] = {
#include "OpenRct2SampleRows.inc"
};

}  // namespace quarvel
