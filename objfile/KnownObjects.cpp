#include "objfile/KnownObjects.h"
// Placeholder until the generated table lands.
std::span<const KnownObject> KnownObjectCatalogue() { return {}; }
const KnownObject* FindKnownObject(const char*, int32_t) { return nullptr; }
