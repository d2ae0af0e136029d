// The libraries that the Windows build compiles from Debian's sources link into a
// program and work there: pugixml reads and writes a document, zstd compresses and
// decompresses.
#include <gtest/gtest.h>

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

}  // namespace
