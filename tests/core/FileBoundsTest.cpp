// No object file makes a check or an image load hold more of it than their bounds, however
// large it claims to be: each bound is tried with the smallest file just past it (sparse
// files of zeros, a few kilobytes on disk).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "inspect/Sprite.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/DataPieces.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// The largest single read through InputFile while it lives.
class LargestRead {
public:
  LargestRead() {
    SetInputReadHook([this](const InputFile&, uint64_t, size_t count) { largest_ = std::max(largest_, count); });
  }
  ~LargestRead() { SetInputReadHook({}); }
  size_t Bytes() const { return largest_; }

private:
  size_t largest_ = 0;
};

class FileBounds : public ::testing::Test {
protected:
  TempFolder temp_{"quarvel-bounds-"};
};

// A chunk whole in memory is at most kFileHeaderSize + kLongestRunLengthChunk bytes; one
// byte more and an Uncompressed chunk is read a piece at a time, with the same result.
TEST_F(FileBounds, CheckReadsALongerUncompressedChunkInPieces) {
  const uint32_t longest = uint32_t(kLongestRunLengthChunk);
  for (uint32_t length : {longest, longest + 1}) {
    const fs::path path = temp_.Path() / ("Z" + std::to_string(length) + ".DAT");
    WriteZeroObject(path, FlagsByte(3, kSourceCodeCustom), length);
    ObjectEntry entry;
    LargestRead reads;
    ASSERT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Listed) << length;
    EXPECT_EQ(entry.decodedSize, length);
    EXPECT_STREQ(entry.details, "Invalid CRC");
    if (length > longest) {
      EXPECT_LE(reads.Bytes(), kFilePieceSize) << "read in pieces";
    } else {
      EXPECT_GT(reads.Bytes(), kFilePieceSize) << "read whole";
    }
  }
  // The streamed check gives the very results of the whole one: the same bytes, checked
  // from memory.
  const fs::path path = temp_.Path() / ("Z" + std::to_string(longest + 1) + ".DAT");
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ObjectEntry fromFile, fromBytes{};
  ASSERT_EQ(VerifyObjectPath(path.string().c_str(), fromFile, {}), VerifyOutcome::Listed);
  std::memcpy(fromBytes.path, fromFile.path, sizeof fromBytes.path);
  ASSERT_TRUE(VerifyObjectBytes(bytes, fromBytes, {}));
  EXPECT_EQ(std::memcmp(&fromFile, &fromBytes, sizeof fromFile), 0);
}

// A run-length chunk longer than any that can decode is refused without being read.
TEST_F(FileBounds, CheckNeverReadsAChunkThatCannotDecode) {
  const fs::path path = temp_.Path() / "RLE.DAT";
  WriteZeroObject(path, FlagsByte(3, kSourceCodeCustom), uint32_t(kLongestRunLengthChunk) + 1);
  std::vector<uint8_t> head = ReadFileBytes(path);
  head.resize(kFileHeaderSize);
  head[16] = Rle;
  WriteFileBytes(path, head);
  fs::resize_file(path, kFileHeaderSize + kLongestRunLengthChunk + 1);
  ObjectEntry entry;
  LargestRead reads;
  EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Refused);
  EXPECT_STREQ(entry.details, "Decompression failed");
  EXPECT_LE(reads.Bytes(), 256u * 1024) << "only the first bytes";
}

// An Uncompressed chunk longer than any object's is refused without being read: reading
// and hashing gigabytes held a check up for many seconds.
TEST_F(FileBounds, CheckNeverReadsAnUncompressedChunkLongerThanAnyObjects) {
  for (const uint64_t length : {uint64_t(kLongestUncompressedChunk) + 1, uint64_t(UINT32_MAX)}) {
    const fs::path path = temp_.Path() / ("U" + std::to_string(length) + ".DAT");
    WriteZeroObject(path, FlagsByte(3, kSourceCodeCustom), 1);
    std::vector<uint8_t> head = ReadFileBytes(path);
    head.resize(kFileHeaderSize);
    for (int i = 0; i < 4; ++i) head[17 + size_t(i)] = uint8_t(length >> (8 * i));
    WriteFileBytes(path, head);
    fs::resize_file(path, kFileHeaderSize + length);
    ObjectEntry entry;
    LargestRead reads;
    EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, {}), VerifyOutcome::Refused) << length;
    EXPECT_STREQ(entry.details, "Data chunk too large to check (over 128 MiB).") << length;
    EXPECT_LE(reads.Bytes(), 256u * 1024) << "only the first bytes";
    fs::remove(path);
  }
}

// The image viewer keeps at most kDecodeLimit bytes of an object's data, as much as any
// compressed chunk decodes to; an Uncompressed object with more is refused.
TEST_F(FileBounds, ImageLoadKeepsAtMostTheDecodeLimit) {
  constexpr uint32_t kDirectory = 100;
  for (uint32_t kept : {kDecodeLimit, kDecodeLimit + 1}) {
    const fs::path path = temp_.Path() / ("I" + std::to_string(kept) + ".DAT");
    WriteZeroObject(path, FlagsByte(3, kSourceCodeCustom), kDirectory + kept);
    ObjectEntry entry{};
    std::strncpy(entry.path, path.string().c_str(), sizeof entry.path - 1);
    entry.imageCount = 1;
    entry.imageDirectoryOffset = kDirectory;
    entry.decodedSize = kDirectory + kept;
    ImageBuffer buffer;
    std::optional<ImageProblem> problem;
    const int count = LoadImageData(entry, buffer, problem);
    if (kept <= kDecodeLimit) {
      EXPECT_EQ(count, 1);
      EXPECT_EQ(buffer.Size(), kept);
    } else {
      EXPECT_EQ(count, 0);
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->text, "Could not allocate memory for image data.");
      EXPECT_EQ(problem->code, kErrorNotEnoughMemory);
      EXPECT_TRUE(buffer.Empty());
    }
  }
}

}  // namespace
