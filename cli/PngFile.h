#pragma once
// Writing a bitmap as a PNG file.
#include "inspect/ImageDib.h"

namespace quarvel {

class NewFile;

// Writes the bitmap as an 8-bit RGB PNG, top row first, into the new file (which the
// caller then finishes, or discards on failure). False on any failure; the file's
// LastError then tells the system's reason when the write itself failed.
bool WritePng(NewFile& file, const CImageDib& dib);

}  // namespace quarvel
