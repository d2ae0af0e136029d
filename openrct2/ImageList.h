#pragma once
// An object's "images" list as OpenRCT2 reads it on load: each element becomes zero or
// more entries of the object's image table.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quarvel {

enum class ImageKind {
  Empty,       // one empty image ("", or an element the engine cannot load: see `problem`)
  GameSprites, // "$G1[a..b]": the game's own sprite tables
  Rct1Sprites, // "$CSG[a..b]": RollerCoaster Tycoon 1's graphics
  Rct2Object,  // "$RCT2:OBJDATA/NAME.DAT[a..b]": images of an RCT2 object file
  Lgx,         // "$LGX:FILE[a..b]" or "$LGX:FILE": an LGX image table of the object
  Png,         // {"path": "images/0.png", ...}: one PNG image of the object
};

struct ImageRef {
  ImageKind kind = ImageKind::Empty;
  std::string file;       // NAME.DAT, the LGX file or the PNG path
  bool ranged = false;    // a [a..b] part (every kind but Lgx needs one to add images)
  int32_t first = 0, last = 0;
  bool setOffsets = false;  // "gx" with "x" or "y": these replace the images' offsets
  int32_t x = 0, y = 0;     // draw offsets
  int32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // a PNG's rectangle; 0 = whole
  bool keep = false;        // "palette": "keep"
  bool raw = false;         // "format": "raw"
  std::string problem;      // why an Empty one is empty, when the engine warns ("" for "")
  std::string text;         // the element's text as written, for messages

  // The images a ranged reference adds: |last - first| + 1.
  int64_t RangeLength() const { return int64_t(last > first ? last - first : first - last) + 1; }
};

struct ImageList {
  std::vector<ImageRef> refs;  // the elements that add images, in order
  std::string failure;         // non-empty: the engine cannot load the object at all
};

// Reads `list` (an array; anything else is no images).
ImageList ReadImageList(const nlohmann::json& list);

// Reads one image text: "$G1[...]", "$CSG[...]", "$RCT2:OBJDATA/...", "$LGX:...", "", or
// a bare file name (an empty image with a problem). False when its range is not made of
// whole numbers (`failure` says so); true with `adds` false for a $ form without range.
bool ReadImageText(const std::string& text, ImageRef& ref, bool& adds, std::string& failure);

}  // namespace quarvel
