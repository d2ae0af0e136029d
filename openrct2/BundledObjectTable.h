#pragma once
// The generated rows of the objects OpenRCT2 brings itself (openrct2/BundledObjectTable.cpp,
// written by tools/gen_openrct2_objects.py). Reach them through openrct2/BundledObjects.h.
#include <cstddef>
#include <cstdint>

#include "openrct2/BundledObjects.h"

namespace quarvel {

extern const BundledObject kBundledObjectTable[];
extern const size_t kBundledObjectCount;
// Row numbers of the objects whose originalId is used, in the byte order of their DAT names.
extern const uint16_t kBundledByDatName[];
extern const size_t kBundledByDatNameCount;

}  // namespace quarvel
