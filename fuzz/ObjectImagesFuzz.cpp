// The viewer's road for a fuzzed object: byte 0 chooses the type (its low 4 bits), the
// rest is the object's decoded data. The target writes it as an object file, checks the
// file, loads its images with LoadImageData and renders them with RenderImage.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "ImageChecks.h"
#include "inspect/Sprite.h"
#include "objfile/Verify.h"

using namespace quarvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch(".DAT");
  if (size < 2) return 0;
  const std::vector<uint8_t> file = UncompressedObjectFile(data[0] & 0x0F, {data + 1, size - 1});
  if (!scratch.Write(file)) return 0;

  ObjectEntry entry;
  VerifyOptions options;
  options.verify = false;
  if (VerifyObjectPath(scratch.Path().c_str(), entry, options) != VerifyOutcome::Listed) return 0;

  ImageBuffer buffer;
  std::optional<ImageProblem> problem;
  const int loaded = LoadImageData(entry, buffer, problem);
  if (entry.imageCount < 1 || entry.imageDirectoryOffset == 0) {
    FuzzCheck(loaded == 0 && !problem && buffer.Empty(), "an object without images loads nothing");
    return 0;
  }
  if (loaded == 0) {
    FuzzCheck(problem.has_value() && buffer.Empty(), "a failed load says why and keeps nothing");
    return 0;
  }
  FuzzCheck(loaded == entry.imageCount && !problem, "a load gives the entry's image count");
  FuzzCheck(buffer.Size() == entry.decodedSize - entry.imageDirectoryOffset,
            "the buffer holds the data from the directory on");
  // The loader's buffer may hold more memory than it uses; a copy of exactly its size lets
  // the address checker see every read past its end.
  ImageBuffer exact;
  exact.Storage().assign(buffer.Bytes().begin(), buffer.Bytes().end());
  RenderImages(exact, entry.imageCount);
  return 0;
}
