// An OpenRCT2 object's images for the viewer and its properties: built from its PNG
// images, its LGX table and the RCT2 object file beside it, rendered as a DAT object's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "inspect/Properties.h"
#include "inspect/Sprite.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkObjBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"
#include "openrct2/OpenRct2Object.h"
#include "openrct2/PngImage.h"

using namespace quarvel;

namespace {

// An LGX table of one 2 x 2 raw image of the indices 5, 6, 7, 8.
std::vector<uint8_t> OneImageLgx() {
  std::vector<uint8_t> out = {1, 0, 0, 0, 4, 0, 0, 0};
  const std::vector<uint8_t> record = {0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  out.insert(out.end(), record.begin(), record.end());
  out.insert(out.end(), {5, 6, 7, 8});
  return out;
}

class OpenRct2ViewTest : public ::testing::Test {
protected:
  ObjectEntry Checked(const std::string& path) {
    ObjectEntry entry;
    EXPECT_EQ(CheckOpenRct2ObjectPath(path.c_str(), entry, {}), VerifyOutcome::Listed);
    return entry;
  }
  TempFolder temp_{"quarvel-openrct2-view-"};
};

TEST_F(OpenRct2ViewTest, ImagesComeFromEachSource) {
  // Two DAT images: a 1 x 1 bitmap of index 9 and a 3 x 1 one of 10, 11, 12.
  WriteFileBytes(temp_.Path() / "TESTDAT.DAT",
                 ImageObjectFile("TESTDAT ", {BitmapImage(1, 1, {9}), BitmapImage(3, 1, {10, 11, 12})}, "Test"));
  const std::string path = temp_ / "obj.parkobj";
  ASSERT_TRUE(WriteZipFile(path, {{"object.json", BytesOf(R"({"id": "t.scenery_small.x", "objectType": "scenery_small",
      "images": [{"path": "a.png", "x": -3, "y": 4}, "$LGX:images.dat[0]", "$RCT2:OBJDATA/testdat.dat[1..0]",
                 "$RCT2:OBJDATA/ELSEWHERE.DAT[0]", ""]})")},
                                  {"a.png", MakePng(2, 1, {0, 0x172323, 0x233333}, {2, 1})},
                                  {"images.dat", OneImageLgx()}}));
  const ObjectEntry entry = Checked(path);
  ASSERT_EQ(entry.imageCount, 6) << entry.details;
  ImageBuffer buffer;
  std::optional<ImageProblem> problem;
  ASSERT_EQ(LoadImageData(entry, buffer, problem), 6) << (problem ? problem->Message() : "");
  struct ImageCase { int index; int width, height; std::vector<uint8_t> pixels; };
  const ImageCase kImages[] = {
      {0, 2, 1, {11, 10}},        // the PNG's colours matched to palette indices 11 and 10
      {1, 2, 2, {5, 6, 7, 8}},    // the LGX image as stored
      {2, 3, 1, {10, 11, 12}},    // the DAT's second image first: the range counts down
      {3, 1, 1, {9}},
      {4, 0, 0, {}},              // an RCT2 object file not beside the object: empty
      {5, 0, 0, {}},
  };
  for (const auto& c : kImages) {
    int32_t width = -1, height = -1;
    ASSERT_TRUE(ImageEntrySize(buffer, c.index, width, height)) << c.index;
    EXPECT_EQ(width, c.width) << c.index;
    EXPECT_EQ(height, c.height) << c.index;
    CImageDib dib;
    std::optional<ImageProblem> renderProblem;
    if (c.width == 0) continue;
    ASSERT_TRUE(RenderImage(buffer, entry.imageCount, c.index, dib, renderProblem)) << c.index;
    for (int i = 0; i < c.width * c.height; ++i)
      EXPECT_EQ(dib.Pixel(i % c.width, i / c.width), ViewerPalette[c.pixels[size_t(i)]]) << c.index << " pixel " << i;
  }
}

TEST_F(OpenRct2ViewTest, AnObjectTheEngineCannotLoadShowsWhy) {
  const std::string path = temp_ / "broken.parkobj";
  ASSERT_TRUE(WriteZipFile(path, {{"object.json", BytesOf(R"({"objectType": "water", "images": [{"path": "gone.png"}]})")}}));
  ImageBuffer buffer;
  std::optional<ImageProblem> problem;
  EXPECT_EQ(LoadImageData(Checked(path), buffer, problem), 0);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->Message().find("image file 'gone.png' is missing"), std::string::npos) << problem->Message();
  EXPECT_TRUE(buffer.Empty());
}

TEST_F(OpenRct2ViewTest, PropertiesShowEveryFieldAndString) {
  const std::string path = temp_ / "me.water.blue.json";
  {
    std::ofstream(path, std::ios::binary) << R"({"id": "me.water.blue", "objectType": "water", "version": "2.1",
      "authors": "Ann", "sourceGame": ["rct2", "rct1ll"], "originalId": "00000009|WTRBLUE |00000000",
      "images": ["$RCT2:OBJDATA/WTRBLUE.DAT[0..1]"],
      "strings": {"name": {"en-GB": "Blue", "ja-JP": "\u9752", "xx-XX": "?"}}})";
  }
  const PropertiesTexts texts = MakePropertiesTexts(Checked(path), std::nullopt);
  EXPECT_TRUE(texts.stringTextUtf8);
  for (const char* line : {"Format: JSON\n", "Identifier: me.water.blue\n", "Version: 2.1.0 (written \"2.1\")\n",
                           "Type: water (Water)\n", "Source games: rct2, rct1ll\n", "Authors: Ann\n",
                           "originalId: 00000009|WTRBLUE |00000000 (stands for that RCT2 object)\n", "Images: 2\n",
                           "Images taken from the RCT2 object files: WTRBLUE.DAT (the player's RCT2 install)\n",
                           "  name [en-GB]: Blue\n", "  name [ja-JP]: \xE9\x9D\x92\n",
                           "  name [xx-XX, ignored by OpenRCT2]: ?\n"})
    EXPECT_NE(texts.stringText.find(line), std::string::npos) << line << texts.stringText;
}

}  // namespace
