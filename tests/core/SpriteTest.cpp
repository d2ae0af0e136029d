// Sprite decoding: the palette, the packed bitmap, both image formats and what damaged
// image directories and image data give.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "inspect/ImageDib.h"
#include "inspect/Sprite.h"
#include "kit/ObjectBuilder.h"

using namespace quarvel;

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;

// The palette as published, eight entries a line.
const char* const kPaletteRows[32] = {
    "000000 000000 000000 000000 000000 000000 000000 000000",
    "000000 000000 172323 233333 2F4343 3F5353 4B6363 5B7373",
    "6F8383 839797 9FAFAF B7C3C3 D3DBDB EFF3F3 332F00 3F3B00",
    "4F4B0B 5B5B13 6B6B1F 777B2F 878B3B 979B4F A7AF5F BBBF73",
    "CBCF8B DFE3A3 432B07 573B0B 6F4B17 7F571F 8F6327 9F7333",
    "B38343 BF9757 CBAF6F DBC787 E7DBA3 F7EFC3 471B00 5F2B00",
    "773F00 8F5307 A76F07 BF8B0F D7A713 F3CB1B FFE72F FFF35F",
    "FFFB8F FFFFC3 230000 4F0000 5F0707 6F0F0F 7F1B1B 8F2727",
    "A33B3B B34F4F C76767 D77F7F EB9F9F FFBFBF 1B3313 233F17",
    "2F4F1F 3B5F27 476F2B 577F33 638F3B 739B43 83AB4B 93BB53",
    "A3CB5F B7DB67 1F371B 2F4723 3B532B 4B6337 5B6F43 6F874F",
    "879F5F 9FB76F B7CF7F C3DB93 CFE7A7 DFF7BF 0F3F00 135300",
    "176700 1F7B00 278F07 379F17 47AF27 5BBF3F 6FCF57 8BDF73",
    "A3EF8F C3FFB3 4F2B13 63371B 77472B 8B573B A76343 BB7353",
    "CF8363 D79773 E3AB83 EFBF97 F7CFAB FFE3C3 0F1337 272B57",
    "333767 3F4377 53538B 63639B 7777AF 8B8BBF 9F9FCF B7B7DF",
    "D3D3EF EFEFFF 001B6F 002797 0733A7 0F43BB 1B53CB 2B67DF",
    "4387E3 5BA3E7 77BBEF 8FD3F3 AFE7FB D7F7FF 0B2B0F 0F3717",
    "17471F 23532B 2F633B 3B734B 4F875F 639B77 7BAF8B 93C7A7",
    "AFDBC3 CFF3DF 3F005F 4B0773 530F7F 5F1F8F 6B2B9B 7B3FAB",
    "8753BB 9B67C7 AB7FD7 BF9BE7 D7C3F3 F3EBFF 3F0000 570000",
    "730000 8F0000 AB0000 C70000 E30700 FF0700 FF4F43 FF7B73",
    "FFABA3 FFDBD7 4F2700 6F3300 933F00 B74700 DB4F00 FF5300",
    "FF6F17 FF8B33 FFA34F FFB76B FFCB87 FFDBA3 00332F 003F37",
    "004B43 00574F 076B63 177F77 2B938F 47A7A3 63BBBB 83CFCF",
    "ABE7E7 CFFFFF 3F001B 670033 7B0B3F 8F174F A31F5F B7276F",
    "DB3B8F EF5BAB F377BB F797CB FBB7DF FFD7EF 271300 371F07",
    "472F0F 5B3F1F 6B5333 7B674B 8F7F6B A3937F BBAB93 CFC3AB",
    "E7DBC3 FFF3DF 374B4B FFB700 FFDB00 FFFF00 278F87 076B63",
    "076B63 076B63 1B837B 9BE3E3 379B97 379B97 379B97 73CBCB",
    "435B5B 536B6B 637B7B 084308 105510 186718 207920 288B28",
    "309D30 38AF38 40C140 48D348 50DB50 58ED58 5CFF5C FFFFFF",
};

// The colour of column x, row r counted from the image's top.
uint32_t TopDownPixel(const CImageDib& dib, int x, int r) { return dib.Pixel(x, dib.Height() - 1 - r); }

// The whole image, top row first, as colours.
std::vector<uint32_t> TopDownPixels(const CImageDib& dib) {
  std::vector<uint32_t> out;
  for (int r = 0; r < dib.Height(); ++r)
    for (int x = 0; x < dib.Width(); ++x) out.push_back(TopDownPixel(dib, x, r));
  return out;
}

// What a correct decoder makes of palette indices: 0 as `zero`, the rest through the palette.
std::vector<uint32_t> Expected(const std::vector<uint8_t>& indices, uint32_t zero) {
  std::vector<uint32_t> out;
  for (uint8_t v : indices) out.push_back(v == 0 ? zero : ViewerPalette[v]);
  return out;
}

ImageBuffer BufferOf(std::vector<uint8_t> directory) {
  ImageBuffer buffer;
  buffer.Storage() = std::move(directory);
  return buffer;
}

ImageBuffer BufferOf(const std::vector<KitImage>& images) { return BufferOf(BuildImageDirectory(images)); }

struct Render {
  bool ok = false;
  std::optional<ImageProblem> problem;
  CImageDib dib;
};

Render RenderOne(const ImageBuffer& buffer, int32_t imageCount, int32_t index) {
  Render r;
  r.ok = RenderImage(buffer, imageCount, index, r.dib, r.problem);
  return r;
}

KitImage ImageWith(int width, int height, uint16_t flags, std::vector<uint8_t> data) {
  KitImage image;
  image.width = int16_t(width);
  image.height = int16_t(height);
  image.flags = flags;
  image.data = std::move(data);
  return image;
}

}  // namespace

TEST(ViewerPalette, HoldsEveryEntryOfTheTable) {
  for (int row = 0; row < 32; ++row) {
    std::istringstream in(kPaletteRows[row]);
    for (int column = 0; column < 8; ++column) {
      std::string hex;
      in >> hex;
      const int index = row * 8 + column;
      EXPECT_EQ(ViewerPalette[index], std::stoul(hex, nullptr, 16)) << "entry " << index;
    }
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ViewerPalette[i], 0u) << "entry " << i;
  EXPECT_EQ(ViewerPalette[255], 0xFFFFFFu);
}

TEST(ImageDib, PacksHeaderAndBottomUpRowsWithPaddedStride) {
  struct StrideCase { int width; uint32_t stride; };
  for (const StrideCase c : {StrideCase{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {7, 24}}) {
    CImageDib dib;
    ASSERT_TRUE(dib.Create(c.width, 2)) << "width " << c.width;
    EXPECT_EQ(dib.Stride(), c.stride) << "width " << c.width;
    EXPECT_EQ(dib.Header().biSizeImage, c.stride * 2) << "width " << c.width;
    EXPECT_EQ(dib.Packed().size(), 40 + c.stride * 2) << "width " << c.width;
  }

  CImageDib dib;
  ASSERT_TRUE(dib.Create(3, 2));
  const std::span<const uint8_t> block = dib.Packed();
  auto u32 = [&](size_t at) { return uint32_t(block[at] | block[at + 1] << 8 | block[at + 2] << 16 | block[at + 3] << 24); };
  auto u16 = [&](size_t at) { return uint32_t(block[at] | block[at + 1] << 8); };
  EXPECT_EQ(u32(0), 40u);          // biSize
  EXPECT_EQ(u32(4), 3u);           // biWidth
  EXPECT_EQ(u32(8), 2u);           // biHeight, positive: bottom-up
  EXPECT_EQ(u16(12), 1u);          // biPlanes
  EXPECT_EQ(u16(14), 24u);         // biBitCount
  EXPECT_EQ(u32(16), 0u);          // BI_RGB
  EXPECT_EQ(u32(20), 24u);         // biSizeImage = 12 x 2
  for (size_t at = 24; at < 40; at += 4) EXPECT_EQ(u32(at), 0u) << "header offset " << at;

  dib.Fill(0x102030);
  dib.SetPixel(2, 1, 0xA1B2C3);   // top row, last column
  dib.SetPixel(3, 0, 0xFFFFFF);   // outside: ignored
  dib.SetPixel(-1, 0, 0xFFFFFF);
  dib.SetPixel(0, 2, 0xFFFFFF);
  const std::vector<uint8_t> rows(block.begin() + 40, block.end());
  const std::vector<uint8_t> expected = {
      0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0, 0, 0,  // bottom row, then padding
      0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0xC3, 0xB2, 0xA1, 0, 0, 0,  // top row
  };
  EXPECT_EQ(rows, expected);

  EXPECT_FALSE(dib.Create(-1, 4));
  EXPECT_FALSE(dib.HasBitmap());
  EXPECT_FALSE(dib.Create(32767, 32767)) << "a damaged entry's size must not take gigabytes";
}

TEST(RenderImage, DecodesBitmapImagesTopRowLastInMemory) {
  const std::vector<uint8_t> pixels = {0, 255, 10, 47, 0, 200};  // 3 x 2
  const ImageBuffer buffer = BufferOf({BitmapImage(3, 2, pixels)});
  Render r = RenderOne(buffer, 1, 0);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.problem);
  EXPECT_EQ(r.dib.Width(), 3);
  EXPECT_EQ(r.dib.Height(), 2);
  EXPECT_EQ(TopDownPixels(r.dib), Expected(pixels, kMagenta));
  EXPECT_EQ(r.dib.Pixel(1, 1), 0xFFFFFFu) << "the top source row is the last row in memory";

  for (const uint8_t value : {uint8_t(0), uint8_t(255)}) {
    Render one = RenderOne(BufferOf({BitmapImage(1, 1, {value})}), 1, 0);
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.dib.Pixel(0, 0), value == 0 ? kMagenta : 0xFFFFFFu) << "value " << int(value);
  }
}

TEST(RenderImage, DecodesRunLengthImagesLikeTheirBitmaps) {
  const int width = 9, height = 5;
  const std::vector<uint8_t> pixels = PatternPixels(width, height, 3);
  const ImageBuffer buffer = BufferOf({BitmapImage(width, height, pixels), RunLengthImage(width, height, pixels)});
  Render bitmap = RenderOne(buffer, 2, 0);
  Render runs = RenderOne(buffer, 2, 1);
  ASSERT_TRUE(bitmap.ok);
  ASSERT_TRUE(runs.ok);
  EXPECT_EQ(TopDownPixels(runs.dib), Expected(pixels, kMagenta));
  EXPECT_EQ(TopDownPixels(bitmap.dib), TopDownPixels(runs.dib));
}

TEST(RenderImage, DrawsRunsAsStoredClippedAtTheRightEdge) {
  // 4 x 2. Row 0: one last run of 3 pixels from column 2 (the third falls outside).
  // Row 1: a run of index 0 at column 0 (drawn black), then a last run of length 0.
  const std::vector<uint8_t> data = {
      4, 0, 9, 0,                // row offsets
      0x83, 2, 10, 11, 12,       // row 0
      0x01, 0, 0, 0x80, 3,       // row 1
  };
  Render r = RenderOne(BufferOf({ImageWith(4, 2, 5, data)}), 1, 0);
  ASSERT_TRUE(r.ok);
  const std::vector<uint32_t> expected = {
      kMagenta, kMagenta, ViewerPalette[10], ViewerPalette[11],
      0x000000, kMagenta, kMagenta, kMagenta,
  };
  EXPECT_EQ(TopDownPixels(r.dib), expected);
}

TEST(RenderImage, ChoosesTheDecoderByTheLowFourBitsOfTheFlags) {
  const std::vector<uint8_t> pixels = {10, 0, 0, 20};
  const std::vector<uint8_t> asBitmap = EncodeBitmapImage(pixels);
  const std::vector<uint8_t> asRuns = EncodeRunLengthImage(pixels, 2, 2);
  struct FlagCase { uint16_t flags; const std::vector<uint8_t>* data; bool ok; };
  const FlagCase cases[] = {
      {0x0001, &asBitmap, true}, {0x0011, &asBitmap, true}, {0x0005, &asRuns, true},
      {0x0015, &asRuns, true},   {0x0004, &asBitmap, false}, {0x0000, &asBitmap, false},
      {0x0002, &asBitmap, false},
  };
  for (const FlagCase& c : cases) {
    Render r = RenderOne(BufferOf({ImageWith(2, 2, c.flags, *c.data)}), 1, 0);
    EXPECT_EQ(r.ok, c.ok) << "flags " << c.flags;
    if (c.ok) {
      EXPECT_EQ(TopDownPixels(r.dib), Expected(pixels, kMagenta)) << "flags " << c.flags;
    } else {
      ASSERT_TRUE(r.problem) << "flags " << c.flags;
      EXPECT_EQ(r.problem->text, "Unrecognized image data format.");
      EXPECT_EQ(r.problem->code, kErrorInvalidData);
      EXPECT_EQ(TopDownPixels(r.dib), std::vector<uint32_t>(4, kMagenta))
          << "a refused format leaves the new, blank bitmap; flags " << c.flags;
    }
  }
}

TEST(RenderImage, GivesAnEmptyBitmapForWidthOrHeightZeroOrNegative) {
  struct SizeCase { int width, height, shownWidth, shownHeight; };
  for (const SizeCase c : {SizeCase{0, 3, 0, 3}, {4, 0, 4, 0}, {-3, 5, 0, 5}, {2, -1, 2, 0}}) {
    Render r = RenderOne(BufferOf({ImageWith(c.width, c.height, 1, {1, 2, 3})}), 1, 0);
    EXPECT_TRUE(r.ok) << c.width << " x " << c.height;
    EXPECT_FALSE(r.problem) << c.width << " x " << c.height;
    EXPECT_EQ(r.dib.Width(), c.shownWidth);
    EXPECT_EQ(r.dib.Height(), c.shownHeight);
  }
}

TEST(RenderImage, RefusesIndicesAndDirectoriesOutsideTheBuffer) {
  const std::vector<KitImage> three = {BitmapImage(1, 1, {20}), BitmapImage(1, 1, {30}), BitmapImage(1, 1, {40})};
  const ImageBuffer sound = BufferOf(three);

  // Silent refusals: the index outside the entry's count, a buffer shorter than 24 bytes.
  for (int index : {-1, 3, 4}) {
    Render r = RenderOne(sound, 3, index);
    EXPECT_FALSE(r.ok) << "index " << index;
    EXPECT_FALSE(r.problem) << "index " << index;
  }
  std::vector<uint8_t> bytes = BuildImageDirectory(three);
  bytes.resize(23);
  EXPECT_FALSE(RenderOne(BufferOf(bytes), 3, 0).problem);

  // The entry promises more images than the directory holds.
  Render beyond = RenderOne(sound, 5, 3);
  ASSERT_TRUE(beyond.problem);
  EXPECT_EQ(beyond.problem->text, "Could not find requested image.");
  EXPECT_EQ(beyond.problem->code, kErrorInvalidParameter);

  // An image data size one byte larger than what follows fails every image.
  bytes = BuildImageDirectory(three);
  bytes[4] += 1;
  const ImageBuffer tooShort = BufferOf(bytes);
  for (int index = 0; index < 3; ++index) {
    Render r = RenderOne(tooShort, 3, index);
    ASSERT_TRUE(r.problem) << "index " << index;
    EXPECT_EQ(r.problem->text, "Could not locate internal image data.");
    EXPECT_EQ(r.problem->code, kErrorInvalidData);
  }
  // A count so large that the entries alone pass the end (and 16 x count passes 32 bits).
  for (uint32_t count : {0x00100000u, 0xFFFFFFFFu}) {
    bytes = BuildImageDirectory(three);
    bytes[0] = uint8_t(count); bytes[1] = uint8_t(count >> 8); bytes[2] = uint8_t(count >> 16); bytes[3] = uint8_t(count >> 24);
    Render r = RenderOne(BufferOf(bytes), 3, 0);
    ASSERT_TRUE(r.problem) << "count " << count;
    EXPECT_EQ(r.problem->text, "Could not locate internal image data.");
  }
}

TEST(RenderImage, KeepsThePreviousBitmapWhenTheDirectoryFails) {
  std::vector<uint8_t> bytes = BuildImageDirectory({BitmapImage(2, 1, {50, 60})});
  CImageDib dib;
  std::optional<ImageProblem> problem;
  ASSERT_TRUE(RenderImage(BufferOf(bytes), 2, 0, dib, problem));
  EXPECT_FALSE(RenderImage(BufferOf(bytes), 2, 1, dib, problem));
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->text, "Could not find requested image.");
  EXPECT_EQ(dib.Width(), 2);
  EXPECT_EQ(dib.Pixel(1, 0), ViewerPalette[60]);
}

// Damaged image data: whatever the offsets and sizes say, nothing outside the buffer is
// read; the image shows what its data holds and keeps the background elsewhere.
TEST(RenderImage, DrawsDamagedImagesAsFarAsTheirDataReaches) {
  const std::vector<uint8_t> pixels = PatternPixels(6, 4, 1);
  const std::vector<uint32_t> whole = Expected(pixels, kMagenta);
  const std::vector<uint32_t> blank(whole.size(), kMagenta);
  auto firstRows = [&](size_t rows) {
    std::vector<uint32_t> out(whole.begin(), whole.begin() + long(rows * 6));
    out.resize(whole.size(), kMagenta);
    return out;
  };

  struct DamageCase {
    const char* what;
    KitImage image;
    std::vector<uint32_t> expected;
  };
  std::vector<DamageCase> cases;
  {
    KitImage image = BitmapImage(6, 4, pixels);
    image.data.resize(12);  // two rows of six
    cases.push_back({"bitmap data cut after two rows", image, firstRows(2)});
  }
  {
    KitImage image = BitmapImage(6, 4, pixels);
    image.dataOffset = 0x7FFFFFF0;
    cases.push_back({"bitmap data offset far past the end", image, blank});
  }
  {
    KitImage image = BitmapImage(6, 4, pixels);
    image.dataOffset = 0xFFFFFFFF;
    cases.push_back({"bitmap data offset at the 32-bit limit", image, blank});
  }
  {
    KitImage image = RunLengthImage(6, 4, pixels);
    image.dataOffset = 0xFFFFFFF0;
    cases.push_back({"run-length data offset past the end", image, blank});
  }
  {
    KitImage image = RunLengthImage(6, 4, pixels);
    image.data.resize(4);  // the offsets of rows 0 and 1 only, no runs
    cases.push_back({"run-length offset table cut short", image, blank});
  }
  {
    KitImage image = RunLengthImage(6, 4, pixels);
    image.data[4] = 0xFF;  // row 2's offset points far past the end
    image.data[5] = 0xFF;
    std::vector<uint32_t> expected = whole;
    std::fill(expected.begin() + 12, expected.begin() + 18, kMagenta);
    cases.push_back({"run-length row offset past the end", image, expected});
  }
  {
    // One row whose only run claims 127 pixels but the data ends after 2 of them.
    cases.push_back({"run longer than the data",
                     ImageWith(6, 1, 5, {2, 0, 0xFF, 1, 30, 31}),
                     {kMagenta, ViewerPalette[30], ViewerPalette[31], kMagenta, kMagenta, kMagenta}});
  }
  {
    // Runs that never set the end mark, running into the data of the next row and on
    // to the end: the row ends with the data.
    cases.push_back({"runs without an end mark",
                     ImageWith(3, 1, 5, {2, 0, 0x01, 0, 40, 0x01, 2, 41}),
                     {ViewerPalette[40], kMagenta, ViewerPalette[41]}});
  }
  {
    // Every row points at the same endless chain of empty runs.
    std::vector<uint8_t> data;
    const int height = 200;
    for (int r = 0; r < height; ++r) { data.push_back(uint8_t(2 * height)); data.push_back(uint8_t((2 * height) >> 8)); }
    for (int i = 0; i < 20000; ++i) { data.push_back(0); data.push_back(0); }
    cases.push_back({"endless empty runs on every row", ImageWith(1, height, 5, data),
                     std::vector<uint32_t>(height, kMagenta)});
  }
  for (DamageCase& c : cases) {
    Render r = RenderOne(BufferOf({c.image}), 1, 0);
    EXPECT_TRUE(r.ok) << c.what;
    EXPECT_FALSE(r.problem) << c.what;
    EXPECT_EQ(TopDownPixels(r.dib), c.expected) << c.what;
  }
}

TEST(ImageProblem, ShowsItsTextOrTheCode) {
  ImageProblem withText{"Could not decompress data.", 13};
  EXPECT_EQ(withText.Message(), "Could not decompress data.");
  EXPECT_EQ(withText.caption, "Quarvel");
  ImageProblem bare{"", 0x2A};
  EXPECT_EQ(bare.Message(), "Could not display image: error 0x0000002A.");
}
