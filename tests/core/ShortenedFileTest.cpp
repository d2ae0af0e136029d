// Files that another program shortens while Quarvel reads them (a lock keeps no one out
// who does not ask for it): every read ends in a plain refusal, never a fault. The file is
// shortened from the reader's own hook at a chosen read, so nothing depends on timing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "inspect/Sprite.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/DataPieces.h"
#include "objfile/Verify.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

class ShortenedFile : public ::testing::Test {
protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "a reader keeps every writer out on Windows";
#endif
  }

  // A custom Small Scenery object with a few images, RLE-coded, several pages long.
  fs::path WriteImageObject(ObjectEntry& entry) {
    KitObject object = SampleObject(1, "Shrinking", 0);
    object.images = {BitmapImage(2, 2, {1, 2, 3, 4}), BitmapImage(128, 128, PatternPixels(128, 128, 7))};
    ObjectFileParts recipe;
    recipe.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
    recipe.decoded = BuildObjectData(object);
    const fs::path path = temp_.Path() / "SHRINK.DAT";
    WriteFileBytes(path, BuildObjectFile(recipe));
    EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Listed);
    return path;
  }

  TempFolder temp_{"quarvel-shortened-"};
};

TEST_F(ShortenedFile, CheckOfASmallFileRefusesIt) {
  ObjectEntry entry;
  const fs::path path = WriteImageObject(entry);
  ASSERT_GT(fs::file_size(path), 3 * 4096u);
  ShortenOnRead shorten(path, 30);
  EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Refused);
  EXPECT_TRUE(shorten.Done());
  EXPECT_STREQ(entry.details, "File size too small.");
}

// A large Uncompressed chunk is read a piece at a time; the file ends in the middle.
TEST_F(ShortenedFile, CheckOfALargeFileRefusesIt) {
  const fs::path path = temp_.Path() / "LARGE.DAT";
  WriteZeroObject(path, FlagsByte(3, kSourceCodeCustom), 40u << 20);
  ObjectEntry entry;
  ShortenOnRead shorten(path, 5u << 20, 2u << 20);
  EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Refused);
  EXPECT_TRUE(shorten.Done());
  EXPECT_STREQ(entry.details, "File size too small.");
}

TEST_F(ShortenedFile, ImageLoadingRefusesIt) {
  ObjectEntry entry;
  const fs::path path = WriteImageObject(entry);
  ShortenOnRead shorten(path, 30);
  ImageBuffer buffer;
  std::optional<ImageProblem> problem;
  EXPECT_EQ(LoadImageData(entry, buffer, problem), 0);
  EXPECT_TRUE(shorten.Done());
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->text, "Could not decompress data.");
  EXPECT_TRUE(buffer.Empty());
}

TEST_F(ShortenedFile, PiecesEndWhereTheFileEnds) {
  const fs::path path = temp_.Path() / "PIECES.DAT";
  WriteZeroObject(path, FlagsByte(3, kSourceCodeCustom), 3 * uint32_t(kFilePieceSize));
  InputFile file;
  ASSERT_TRUE(file.Open(path.string().c_str()));
  FilePieces pieces(file, 21, 3 * kFilePieceSize);
  EXPECT_EQ(pieces.From(10).size(), kFilePieceSize - 10);
  ShortenOnRead shorten(path, kFilePieceSize + 100);
  EXPECT_TRUE(pieces.From(kFilePieceSize).empty()) << "the second piece is no longer whole";
  EXPECT_TRUE(pieces.Failed());
  EXPECT_TRUE(pieces.From(0).empty()) << "nothing more once the data has failed";
}

}  // namespace
