#pragma once
// The images of an OpenRCT2 object for a viewer, in the layout the viewer keeps for an
// RCT2 object's images (ObjectImages.h): PNG images as bitmaps of the game's palette
// indices, LGX images as they are stored, the images of an RCT2 object file that
// "$RCT2:OBJDATA/NAME.DAT[...]" names when that file is found, empty images otherwise.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

struct ImageTableResult {
  std::vector<uint8_t> table;             // empty on failure
  int32_t count = 0;
  std::string problem;                    // why there is no table
  std::vector<std::string> missingGameFiles;  // RCT2 object files not found (images empty)
};

// Builds the table of the object file at `path` (a .parkobj or JSON object), looking for
// RCT2 object files in `datFolders`. The table holds at most kMaxTableImages images and
// kMaxTableDataBytes of image data; a larger object gives a problem and no table.
ImageTableResult BuildOpenRct2ImageTable(const char* path, const std::vector<std::string>& datFolders);

// The same over a file's bytes (`format` ParkObjFormat or JsonFormat).
ImageTableResult BuildOpenRct2ImageTable(std::span<const uint8_t> bytes, int32_t format, const std::string& folder,
                                         const std::vector<std::string>& datFolders);

}  // namespace quarvel
