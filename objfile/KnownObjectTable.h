#pragma once
// The generated rows of the catalogue (objfile/KnownObjectTable.cpp, written by
// tools/gen_known_objects.py). Reach them through KnownObjectCatalogue().
#include <cstddef>

#include "objfile/KnownObjects.h"

namespace quarvel {

extern const KnownObject kKnownObjectTable[];
extern const size_t kKnownObjectCount;

}  // namespace quarvel
