#pragma once
// Writing the images of a loaded object as PNG files, on several threads.
//
// Each image is rendered, encoded into memory and written as a new file in one call:
// created new (never over anything, never through a link), or with `overwrite`, where
// something is in the way, written as "NAME.part" and renamed over NAME, so that NAME is
// either the old file (or link) or the new one. A file whose write fails is removed
// again. Files are not flushed to disk one by one: an export that a power loss cuts
// short is simply made again.
//
// Memory: the object's image data (shared, read only), about 40 bytes an image for the
// outcomes (an object has at most 32,766 images: 1.3 MB), and on each thread one image's
// bitmap and PNG bytes at a time. The threads
// take the images' bitmap and PNG bytes from one budget of kExportBudget bytes; an image
// waits until its bytes fit, and one that needs more than the whole budget runs alone.
// Each thread keeps buffers of up to kKeptBufferBytes for the next image and gives larger
// ones back. So the export holds at most about kExportBudget + threads x (kKeptBufferBytes
// + libpng's 0.3 MiB), or one image's own bitmap and PNG when a single image needs more.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "inspect/Sprite.h"

namespace quarvel {

constexpr size_t kExportBudget = 32u << 20;
constexpr size_t kKeptBufferBytes = 1u << 20;

struct ImageExportOptions {
  std::string folder;     // an existing folder
  std::string stem;       // file names are STEM_00000.png, STEM_00001.png, ...
  bool overwrite = false;
  size_t jobs = 0;        // threads; 0: one per processor (DefaultExportJobs)
};

// What became of one image.
struct ImageOutcome {
  enum Kind : uint8_t {
    Written,     // its file is written (ImageFileName)
    Empty,       // text: "W x H pixels, nothing to write"
    NotShown,    // text: why it cannot be rendered, "MESSAGE (error N)" or "cannot be shown"
    NotWritten,  // text: the file's path as shown and why it was not written
  } kind = NotShown;
  std::string text;
};

// The most threads an export uses by itself. The system makes the files of one folder one
// after the other (ext4 locks the folder for each new name): beyond about six threads
// the export is no faster, and the threads that wait for the folder burn processor time.
constexpr size_t kMaxExportJobs = 6;

// The threads an export uses for `images` images when none are asked for: one per
// processor, one for every 64 images (a thread costs more than a few images), and at
// most kMaxExportJobs.
size_t DefaultExportJobs(int32_t images);

// The path of image `index`'s file.
std::string ImageFileName(const ImageExportOptions& options, int32_t index);

// Exports images 0 .. imageCount - 1 of `buffer` (LoadImageData's), with `imageCount` the
// entry's. `report` is called on the calling thread for every image, in index order,
// while the threads go on. Returns the number of images that failed.
int ExportImages(const ImageBuffer& buffer, int32_t imageCount, const ImageExportOptions& options,
                 const std::function<void(int32_t index, const ImageOutcome&)>& report);

}  // namespace quarvel
