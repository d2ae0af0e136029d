#pragma once
// An OpenRCT2 object's image table as the engine builds it on load: how many images,
// what goes wrong with them, and (for a viewer) the images themselves in the layout the
// viewer keeps for an RCT2 object:
//   0  u32 image count N, 4 u32 data size, 8  N entries of 16 bytes (u32 data offset,
//   i16 width, i16 height, i16 x, i16 y, u16 flags: 1 bitmap, 5 run-length; 2 bytes),
//   then the data.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "openrct2/Findings.h"
#include "openrct2/ImageList.h"
#include "openrct2/LgxFile.h"
#include "openrct2/ObjectMembers.h"
#include "openrct2/PngImage.h"

namespace quarvel {

// The most images a viewer's table holds, and the most bytes of image data.
constexpr uint64_t kMaxTableImages = 1u << 20;
constexpr uint64_t kMaxTableDataBytes = 128ull << 20;

class ObjectImages {
public:
  // `datFolders`: where to look for the RCT2 object files that "$RCT2:OBJDATA/" images
  // name when the images themselves are built (`build`); else their images stay empty.
  ObjectImages(const ObjectMembers& members, std::vector<std::string> datFolders, bool build);
  ~ObjectImages();

  // Adds the images of `list` to the table, reporting what goes wrong in `findings`
  // (warnings, or a refusal on load). The count is the engine's however large.
  void Add(const ImageList& list, Findings& findings);
  // Adds `count` empty images (a water object's palettes).
  void AddEmpty(int64_t count);
  // Reports the warnings gathered over every list added.
  void Report(Findings& findings) const;

  int64_t Count() const { return count_; }
  // The built table (only with `build`); false when it went beyond the bounds above.
  bool TableTooLarge() const { return tooLarge_; }
  std::vector<uint8_t> Table() const;
  // The RCT2 object files whose images were not found, for the viewer to name.
  const std::vector<std::string>& MissingGameFiles() const { return missingDat_; }

private:
  struct DatImages;
  void AddEntry(int32_t width, int32_t height, int32_t x, int32_t y, uint16_t flags, uint32_t offset);
  void AddEmptyEntries(int64_t count);
  uint32_t AppendData(const uint8_t* bytes, size_t size);
  const LgxFile* LoadLgx(const std::string& name, Findings& findings);
  const PngPixels* LoadPng(const ImageRef& ref, Findings& findings);
  const DatImages* LoadDat(const std::string& name);
  void AddPng(const ImageRef& ref, const PngPixels* png);

  const ObjectMembers& members_;
  std::vector<std::string> datFolders_;
  bool build_;
  int64_t count_ = 0;
  bool tooLarge_ = false;
  std::vector<uint8_t> entries_;
  std::vector<uint8_t> data_;
  struct LgxEntry { std::vector<uint8_t> bytes; LgxFile file; bool good = false; uint32_t base = 0; bool appended = false; };
  std::map<std::string, LgxEntry> lgx_;
  std::map<std::string, PngPixels> png_;
  std::map<std::string, std::unique_ptr<DatImages>> dat_;
  uint64_t pngPixels_ = 0;
  std::vector<std::string> missingDat_;
  // Gathered warnings: the images of each kind of problem.
  std::vector<std::string> bare_, noSource_, oversize_, outside_, garbage_, pastEdge_, unchecked_;
  std::vector<std::string> lgxMissing_;
  int64_t placeholders_ = 0;
  std::string placeholderFile_;
};

}  // namespace quarvel
