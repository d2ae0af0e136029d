#pragma once
// Small object files for tests that need many of them, and the rows the check makes of a
// folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/ObjectBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"

namespace quarvel {

// A small valid custom object file (type 1, listed with the status Ok).
std::vector<uint8_t> SmallObjectFile(const std::string& name, int variant = 0);
// A custom Small Scenery object file with `images` and `text` in language 0.
std::vector<uint8_t> ImageObjectFile(const std::string& name, const std::vector<KitImage>& images,
                                     const std::string& text);
// Writes `count` small object files named OBJ00000.DAT, ... into `folder`.
void WriteObjectFiles(const std::filesystem::path& folder, int count);
// Writes a folder whose objects clash by name: TWIN as COPY_A.DAT and again, in another
// encoding, as COPY_B.DAT (the same object), another version of TWIN as COPY_C.DAT,
// CROSS as a wall (WALL.DAT) and as a banner (BANNER.DAT), "cross" in small letters
// (LOWER.DAT, no clash) and ALONE.DAT. Returns each file, in path order, with the warning
// a scan of the folder gives it ("" for none).
struct ClashExpectation {
  std::string fileName;
  std::string warning;
};
std::vector<ClashExpectation> WriteClashFolder(const std::filesystem::path& folder);

// The rows the core check makes of the *.DAT files of `folder`, in folder order.
std::vector<ObjectEntry> CoreRows(const std::filesystem::path& folder);
// The entries of every file under `folder`, sub-folders included, that the check lists.
std::vector<ObjectEntry> ListedEntries(const std::filesystem::path& folder);

// A temporary folder of image objects, removed with its contents at the end.
class ImageObjectFolder {
public:
  explicit ImageObjectFolder(const std::string& prefix = "quarvel-images-") : folder_(prefix) {}
  const std::filesystem::path& path() const { return folder_.Path(); }

  // Writes ImageObjectFile(name, images, text) as NAME.DAT and returns the entry the
  // check makes of it; throws std::runtime_error when the check does not list it.
  ObjectEntry Write(const std::string& name, const std::vector<KitImage>& images,
                    const std::string& text = "Test object");

private:
  TempFolder folder_;
};

}  // namespace quarvel
