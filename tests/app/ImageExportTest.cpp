// The images command's export: every image its own file with the right name and the
// viewer's pixels, whatever the number of threads; images larger than the memory budget;
// a file that cannot be written whole removed.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli/ImageExport.h"
#include "inspect/ImageDib.h"
#include "inspect/Sprite.h"
#include "kit/ObjectBuilder.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// A PNG file's pixels as 0x00RRGGBB, top row first; empty when libpng cannot read it.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Picture ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = image.width;
  picture.height = image.height;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    picture.pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
  return picture;
}

// The viewer's bitmap of an image in the same order.
Picture Rendered(const ImageBuffer& buffer, int32_t count, int32_t index) {
  CImageDib dib;
  std::optional<ImageProblem> problem;
  Picture picture;
  if (!RenderImage(buffer, count, index, dib, problem)) return picture;
  picture.width = uint32_t(dib.Width());
  picture.height = uint32_t(dib.Height());
  for (int32_t y = dib.Height() - 1; y >= 0; --y)
    for (int32_t x = 0; x < dib.Width(); ++x) picture.pixels.push_back(dib.Pixel(x, y));
  return picture;
}

ImageBuffer BufferOf(const std::vector<KitImage>& images) {
  ImageBuffer buffer;
  buffer.Storage() = BuildImageDirectory(images);
  return buffer;
}

// Palette indices that deflate cannot shrink much.
std::vector<uint8_t> NoisyPixels(int width, int height, uint32_t seed) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height));
  for (uint8_t& p : pixels) {
    seed = seed * 1103515245u + 12345u;
    p = uint8_t(1 + (seed >> 16) % 255);
  }
  return pixels;
}

struct Reported {
  std::vector<int32_t> order;
  std::vector<ImageOutcome> outcomes;
};

Reported Export(const ImageBuffer& buffer, int32_t count, const ImageExportOptions& options, int& failures) {
  Reported seen;
  failures = ExportImages(buffer, count, options, [&](int32_t index, const ImageOutcome& outcome) {
    seen.order.push_back(index);
    seen.outcomes.push_back(outcome);
  });
  return seen;
}

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Sizes and pixels that differ from image to image, both formats, an empty image and one
// of an unknown format: each file holds its own image's pixels, on one thread or many.
TEST(ImageExport, EveryImageGetsItsOwnFileWhateverTheThreads) {
  constexpr int32_t kCount = 150, kEmpty = 40, kUnknown = 77;
  std::vector<KitImage> images;
  for (int32_t i = 0; i < kCount; ++i) {
    const int width = 1 + i % 17, height = 1 + (i / 17) % 9;
    images.push_back(i % 7 == 3 ? RunLengthImage(width, height, PatternPixels(width, height, uint32_t(i)))
                                : BitmapImage(width, height, NoisyPixels(width, height, uint32_t(i))));
  }
  images[kEmpty] = BitmapImage(0, 3, {});
  images[kUnknown].flags = 4;
  const ImageBuffer buffer = BufferOf(images);

  for (const size_t jobs : {size_t(1), size_t(2), size_t(3), size_t(8)}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    TempFolder temp;
    ImageExportOptions options;
    options.folder = temp.Path().string();
    options.stem = "MANY";
    options.jobs = jobs;
    int failures = -1;
    const Reported seen = Export(buffer, kCount, options, failures);
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(int32_t(seen.order.size()), kCount);
    for (int32_t i = 0; i < kCount; ++i) EXPECT_EQ(seen.order[size_t(i)], i) << "reported in index order";
    EXPECT_EQ(seen.outcomes[kEmpty].kind, ImageOutcome::Empty);
    EXPECT_EQ(seen.outcomes[kEmpty].text, "0 x 3 pixels, nothing to write");
    EXPECT_EQ(seen.outcomes[kUnknown].kind, ImageOutcome::NotShown);
    EXPECT_EQ(seen.outcomes[kUnknown].text, "Unrecognized image data format. (error 13)");

    std::set<std::string> expected;
    for (int32_t i = 0; i < kCount; ++i) {
      if (i == kEmpty || i == kUnknown) continue;
      EXPECT_EQ(seen.outcomes[size_t(i)].kind, ImageOutcome::Written) << i << ": " << seen.outcomes[size_t(i)].text;
      const fs::path file = ImageFileName(options, i);
      char name[32];
      std::snprintf(name, sizeof name, "MANY_%05d.png", i);
      EXPECT_EQ(file, temp.Path() / name);
      expected.insert(name);
      const Picture png = ReadPng(file), viewer = Rendered(buffer, kCount, i);
      EXPECT_EQ(png.width, viewer.width) << name;
      EXPECT_EQ(png.height, viewer.height) << name;
      EXPECT_TRUE(png.pixels == viewer.pixels) << name << " holds other pixels than the viewer shows";
    }
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp.Path()))
      found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected) << "one file per image that has pixels, and nothing else";
  }
}

// An image whose bitmap and PNG need more than the whole budget is made alone, neither
// refused nor waited for forever, among small ones on several threads.
TEST(ImageExport, ImagesLargerThanTheBudgetAreMadeAlone) {
  KitImage large;
  large.width = large.height = 2600;  // 20 MB of bitmap: twice that is above the budget
  large.data = {9};
  ASSERT_GT(2 * uint64_t(DibStride(large.width)) * uint64_t(large.height), uint64_t(kExportBudget));
  std::vector<KitImage> images(12, BitmapImage(3, 3, NoisyPixels(3, 3, 5)));
  images[2] = images[9] = large;
  const ImageBuffer buffer = BufferOf(images);
  TempFolder temp;
  ImageExportOptions options;
  options.folder = temp.Path().string();
  options.stem = "LARGE";
  options.jobs = 4;
  int failures = -1;
  const Reported seen = Export(buffer, int32_t(images.size()), options, failures);
  EXPECT_EQ(failures, 0);
  ASSERT_EQ(seen.outcomes.size(), images.size());
  for (const size_t i : {size_t(2), size_t(9)}) {
    EXPECT_EQ(seen.outcomes[i].kind, ImageOutcome::Written) << seen.outcomes[i].text;
    const Picture png = ReadPng(ImageFileName(options, int32_t(i)));
    EXPECT_EQ(png.width, 2600u);
    EXPECT_EQ(png.height, 2600u);
  }
}

// A write that the system refuses half way (a file size limit) leaves no file behind and
// names the system's reason; with overwrite the file that was there stays as it was.
TEST(ImageExport, FileThatCannotBeWrittenWholeIsRemoved) {
  const std::vector<KitImage> images = {BitmapImage(1, 1, {9}), BitmapImage(60, 60, NoisyPixels(60, 60, 1))};
  const ImageBuffer buffer = BufferOf(images);
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "overwrite" : "new files");
    TempFolder temp;
    ImageExportOptions options;
    options.folder = temp.Path().string();
    options.stem = "CUT";
    options.overwrite = overwrite;
    options.jobs = 2;
    const fs::path large = ImageFileName(options, 1);
    if (overwrite) std::ofstream(large) << "an older picture";
    int failures = -1;
    Reported seen;
    {
      FileSizeLimit limit(1024);
      if (!limit.Applies()) GTEST_SKIP() << "no file size limit here";
      seen = Export(buffer, 2, options, failures);
    }
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(seen.outcomes.size(), 2u);
    EXPECT_EQ(seen.outcomes[0].kind, ImageOutcome::Written) << seen.outcomes[0].text;
    EXPECT_EQ(seen.outcomes[1].kind, ImageOutcome::NotWritten);
    EXPECT_NE(seen.outcomes[1].text.find(large.string() + ": File too large"), std::string::npos)
        << seen.outcomes[1].text;
    EXPECT_EQ(ReadPng(ImageFileName(options, 0)).width, 1u);
    if (overwrite)
      EXPECT_EQ(Text(large), "an older picture");
    else
      EXPECT_FALSE(fs::exists(large)) << "the half-written file is removed";
    for (const std::string& name : FileNamesIn(large.parent_path())) EXPECT_FALSE(name.ends_with(".part")) << name;
  }
}
