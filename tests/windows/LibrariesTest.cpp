// The libraries that the Windows build compiles from Debian's sources link into a
// program and work there: pugixml reads and writes a document, zstd compresses and
// decompresses, libpng writes a PNG and reads it back.
#include <gtest/gtest.h>

#include <png.h>
#include <pugixml.hpp>
#include <zstd.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(WindowsLibraries, PugixmlReadsAndWritesADocument) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<Quarvel><ObjDataPath>C:\\Games\\ObjData</ObjDataPath></Quarvel>"));
  EXPECT_STREQ(document.child("Quarvel").child_value("ObjDataPath"), "C:\\Games\\ObjData");
  document.child("Quarvel").append_child("Window").append_attribute("left") = -8;
  std::ostringstream out;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  EXPECT_EQ(out.str(), "<Quarvel><ObjDataPath>C:\\Games\\ObjData</ObjDataPath><Window left=\"-8\"/></Quarvel>");
}

TEST(WindowsLibraries, ZstdRoundTrip) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "object " + std::to_string(i % 17) + "\n";
  std::vector<char> packed(ZSTD_compressBound(text.size()));
  const size_t size = ZSTD_compress(packed.data(), packed.size(), text.data(), text.size(), 3);
  ASSERT_FALSE(ZSTD_isError(size)) << ZSTD_getErrorName(size);
  EXPECT_LT(size, text.size() / 10);
  EXPECT_EQ(ZSTD_getFrameContentSize(packed.data(), size), text.size());
  std::string back(text.size(), '\0');
  const size_t unpacked = ZSTD_decompress(back.data(), back.size(), packed.data(), size);
  ASSERT_FALSE(ZSTD_isError(unpacked)) << ZSTD_getErrorName(unpacked);
  EXPECT_EQ(back, text);
}

TEST(WindowsLibraries, LibpngWritesAndReadsAPicture) {
  const std::vector<uint8_t> rgb = {255, 0, 255, 0, 0, 0, 23, 35, 35, 255, 255, 255, 1, 2, 3, 200, 100, 50};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 2;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> png(4096);
  png_alloc_size_t size = png.size();
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) << image.message;
  ASSERT_GT(size, 8u);
  EXPECT_EQ(png_sig_cmp(png.data(), 0, 8), 0);

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.data(), size)) << read.message;
  EXPECT_EQ(read.width, 3u);
  EXPECT_EQ(read.height, 2u);
  read.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, back.data(), 0, nullptr)) << read.message;
  EXPECT_EQ(back, rgb);
}

}  // namespace
