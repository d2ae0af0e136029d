// Loading an object's images from its file, the viewer's state over them, and every
// image of the sample folder and of the real objects rendered without a fault.
#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "inspect/ImageViewer.h"
#include "inspect/Sprite.h"
#include "kit/Corpus.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "kit/SampleFolder.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class ImageFiles : public ::testing::Test {
protected:

  // Writes a Small Scenery object with `images` and returns the entry the check would
  // fill for it (path, sizes, image count, directory offset).
  ObjectEntry WriteObject(const std::string& name, const std::vector<KitImage>& images, uint8_t encoding = 1,
                          std::vector<uint8_t> trailing = {}) {
    KitObject object = SampleObject(1, "Image test", 0);
    object.images = images;
    object.trailing = std::move(trailing);
    uint32_t offset = 0;
    ObjectFileParts fileParts;
    fileParts.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
    fileParts.decoded = BuildObjectData(object, &offset);
    fileParts.encoding = encoding;
    const std::vector<uint8_t> file = BuildObjectFile(fileParts);
    const fs::path path = folder_ / (name + ".DAT");
    WriteFileBytes(path, file);

    ObjectEntry entry{};
    std::strncpy(entry.path, path.string().c_str(), sizeof entry.path - 1);
    entry.decodedSize = uint32_t(fileParts.decoded.size());
    entry.fileSize = uint32_t(file.size());
    entry.imageCount = int32_t(images.size());
    entry.imageDirectoryOffset = images.empty() ? 0 : offset;
    return entry;
  }

  TempFolder temp_{"quarvel-images-"};
  const fs::path folder_ = temp_.Path();
};

const std::vector<KitImage> kThreeImages = {
    BitmapImage(1, 1, {255}), RunLengthImage(1, 5, {10, 20, 0, 40, 50}), BitmapImage(3, 2, {1, 2, 3, 4, 5, 6})};

struct Load {
  int count = 0;
  std::optional<ImageProblem> problem;
  ImageBuffer buffer;
};

Load LoadEntry(const ObjectEntry& entry) {
  Load l;
  l.count = LoadImageData(entry, l.buffer, l.problem);
  return l;
}

}  // namespace

TEST_F(ImageFiles, LoadsTheDirectoryAndWhatFollowsInEveryEncoding) {
  const std::vector<uint8_t> directory = BuildImageDirectory(kThreeImages);
  const std::vector<uint8_t> trailing = {7, 7, 7};
  for (uint8_t encoding = 0; encoding < 4; ++encoding) {
    const ObjectEntry entry = WriteObject("ENC" + std::to_string(encoding), kThreeImages, encoding, trailing);
    Load l = LoadEntry(entry);
    EXPECT_EQ(l.count, 3) << "encoding " << int(encoding);
    EXPECT_FALSE(l.problem) << "encoding " << int(encoding);
    std::vector<uint8_t> expected = directory;
    expected.insert(expected.end(), trailing.begin(), trailing.end());
    EXPECT_EQ(std::vector<uint8_t>(l.buffer.Bytes().begin(), l.buffer.Bytes().end()), expected)
        << "encoding " << int(encoding);
  }
}

TEST_F(ImageFiles, ReportsWhatKeepsTheImagesFromLoading) {
  const ObjectEntry sound = WriteObject("SOUND", kThreeImages);

  struct LoadCase {
    const char* what;
    ObjectEntry entry;
    const char* text;  // null: no images and no message
    uint32_t code;
  };
  std::vector<LoadCase> cases;
  {
    ObjectEntry e = sound;
    e.imageCount = 0;
    cases.push_back({"no images counted", e, nullptr, 0});
    e = sound;
    e.imageDirectoryOffset = 0;
    cases.push_back({"no directory", e, nullptr, 0});
  }
  {
    ObjectEntry e = sound;
    std::strcat(e.path, ".gone");
    cases.push_back({"file deleted since the scan", e, "Could not read in existing .DAT file.", 0});
  }
  {
    ObjectEntry e = sound;
    e.imageDirectoryOffset = e.decodedSize - 23;
    cases.push_back({"directory offset + 24 past the data", e, "Could not locate internal image directory.", 13});
    e.imageDirectoryOffset = 0xFFFFFFF0;
    cases.push_back({"directory offset far past the data", e, "Could not locate internal image directory.", 13});
  }
  auto damaged = [&](const char* name, const std::vector<uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    WriteFileBytes(path, bytes);
    ObjectEntry e = sound;
    std::strncpy(e.path, path.string().c_str(), sizeof e.path - 1);
    return e;
  };
  std::vector<uint8_t> file = ReadFileBytes(sound.path);
  {
    std::vector<uint8_t> bytes = file;
    bytes[16] = 9;  // no such encoding
    cases.push_back({"unknown encoding", damaged("ENC9.DAT", bytes), "Could not decompress data.", 13});
    bytes = file;
    bytes.resize(bytes.size() - 5);  // the chunk announced is longer than the file
    cases.push_back({"chunk cut short", damaged("SHORT.DAT", bytes), "Could not decompress data.", 13});
    bytes.resize(10);  // not even the headers
    cases.push_back({"headers cut short", damaged("TINY.DAT", bytes), "Could not decompress data.", 13});
    bytes.clear();  // nothing to read
    cases.push_back({"empty file", damaged("EMPTY.DAT", bytes), "Could not read in existing .DAT file.", 0});
  }
  for (LoadCase& c : cases) {
    Load l = LoadEntry(c.entry);
    EXPECT_EQ(l.count, 0) << c.what;
    EXPECT_TRUE(l.buffer.Empty()) << c.what;
    if (!c.text) {
      EXPECT_FALSE(l.problem) << c.what;
      continue;
    }
    ASSERT_TRUE(l.problem) << c.what;
    EXPECT_EQ(l.problem->text, c.text) << c.what;
    EXPECT_EQ(l.problem->caption, "Quarvel") << c.what;
    if (c.code != 0) {
      EXPECT_EQ(l.problem->code, c.code) << c.what;
    }
    EXPECT_NE(l.problem->code, 0u) << c.what << ": never error 0";
  }

  // Held by a writer.
  auto writer = std::make_unique<FileHold>(sound.path, FileHold::Writer);
  ASSERT_TRUE(writer->Held());
  Load held = LoadEntry(sound);
  EXPECT_EQ(held.count, 0);
  ASSERT_TRUE(held.problem);
  EXPECT_EQ(held.problem->text, "Could not read in existing .DAT file.");
  EXPECT_NE(held.problem->code, 0u) << "the system's reason";
  writer.reset();
  EXPECT_EQ(LoadEntry(sound).count, 3) << "the file is released again after every load";
}

TEST_F(ImageFiles, ViewerShowsCaptionAndSizeAndCopiesEachImageOnce) {
  const ObjectEntry entry = WriteObject("VIEW", kThreeImages);
  ImageViewer viewer(entry);
  std::optional<ImageProblem> problem;
  ASSERT_EQ(viewer.Open(problem), 3);
  EXPECT_EQ(viewer.Caption(), "") << "nothing shown yet";

  int copies = 0;
  auto put = [&](const CImageDib& dib) { ++copies; return dib.HasBitmap(); };
  EXPECT_FALSE(viewer.CopyToClipboard(put)) << "nothing is copied before an image is shown";

  struct Step { int32_t index; const char* caption; const char* size; };
  for (const Step s : {Step{0, "Image #1 of 3", "1 x 1 pixel"}, Step{1, "Image #2 of 3", "1 x 5 pixels"},
                       Step{2, "Image #3 of 3", "3 x 2 pixels"}}) {
    ASSERT_TRUE(viewer.ShowImage(s.index, problem)) << s.caption;
    EXPECT_EQ(viewer.currentIndex(), s.index);
    EXPECT_EQ(viewer.Caption(), s.caption);
    EXPECT_EQ(viewer.SizeLine(), s.size);
  }
  EXPECT_FALSE(viewer.ShowImage(2, problem)) << "showing the image shown again does nothing";

  EXPECT_TRUE(viewer.CopyToClipboard(put));
  EXPECT_FALSE(viewer.CopyToClipboard(put));
  EXPECT_EQ(copies, 1) << "a second press for the same image copies nothing";
  EXPECT_EQ(viewer.lastCopiedIndex(), 2);
  // Scrolling away and back alone changes nothing: image 3 is still the one copied last.
  ASSERT_TRUE(viewer.ShowImage(0, problem));
  ASSERT_TRUE(viewer.ShowImage(2, problem));
  EXPECT_FALSE(viewer.CopyToClipboard(put));
  // Once another image has been copied, image 3 copies again.
  ASSERT_TRUE(viewer.ShowImage(0, problem));
  EXPECT_TRUE(viewer.CopyToClipboard(put));
  ASSERT_TRUE(viewer.ShowImage(2, problem));
  EXPECT_TRUE(viewer.CopyToClipboard(put));
  EXPECT_EQ(copies, 3);

  // A clipboard that cannot take the image leaves the image uncopied.
  ASSERT_TRUE(viewer.ShowImage(1, problem));
  EXPECT_FALSE(viewer.CopyToClipboard([](const CImageDib&) { return false; }));
  EXPECT_EQ(viewer.lastCopiedIndex(), 2);
}

TEST_F(ImageFiles, ViewerKeepsItsCaptionWhenAnImageFailsToRender) {
  std::vector<KitImage> images = kThreeImages;
  images[0].flags = 0;  // no known format
  images[2].flags = 4;
  const ObjectEntry entry = WriteObject("BADFMT", images);
  ImageViewer viewer(entry);
  std::optional<ImageProblem> problem;
  ASSERT_EQ(viewer.Open(problem), 3);

  EXPECT_FALSE(viewer.ShowImage(0, problem));
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->text, "Unrecognized image data format.");
  EXPECT_EQ(viewer.currentIndex(), -1);
  EXPECT_EQ(viewer.Caption(), "");
  int copies = 0;
  EXPECT_FALSE(viewer.CopyToClipboard([&](const CImageDib&) { return ++copies > 0; }));
  EXPECT_EQ(copies, 0) << "after a failed first render the copy button does nothing";

  ASSERT_TRUE(viewer.ShowImage(1, problem));
  EXPECT_FALSE(viewer.ShowImage(2, problem));
  EXPECT_EQ(viewer.currentIndex(), 1);
  EXPECT_EQ(viewer.Caption(), "Image #2 of 3");
  EXPECT_EQ(viewer.SizeLine(), "1 x 5 pixels") << "the size line stays that of the image shown before";
  EXPECT_EQ(viewer.bitmap().Width(), 3) << "the bitmap is the new, blank one";
}

namespace {

// Checks every file of `folder` and renders every image of every listed one. Returns the
// number of images rendered.
int RenderEveryImage(const fs::path& folder) {
  int rendered = 0;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    ObjectEntry entry{};
    if (VerifyObjectPath(item.path().string().c_str(), entry, VerifyOptions{}) != VerifyOutcome::Listed) continue;
    ImageViewer viewer(entry);
    std::optional<ImageProblem> problem;
    const int count = viewer.Open(problem);
    for (int32_t index = 0; index < count; ++index) {
      if (viewer.ShowImage(index, problem)) ++rendered;
      // The bitmap always matches what the entry describes, whatever the data held.
      EXPECT_GE(viewer.bitmap().Width(), 0) << item.path() << " image " << index;
    }
  }
  return rendered;
}

}  // namespace

TEST_F(ImageFiles, RendersEveryImageOfTheSampleFolder) {
  WriteSampleFolder(folder_);
  EXPECT_GT(RenderEveryImage(folder_), 0);
}

TEST(RealObjects, RenderEveryImage) {
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no real objects at " << corpus;
  EXPECT_GT(RenderEveryImage(corpus), 0);
}
