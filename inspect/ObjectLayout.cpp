#include "inspect/ObjectLayout.h"
// Placeholder until the layout walk lands.
const ObjectLayout* ObjectLayoutOf(uint32_t) { return nullptr; }
void ScanObjectLayout(uint32_t, const uint8_t*, uint32_t, int32_t, char (&)[255], int32_t&, uint32_t&) {}
