// The object check over bytes in memory gives what the check of the same bytes as a file gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/SampleFolder.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace {

TEST(VerifyBytesTest, EverySampleChecksAsItsFileDoes) {
  for (const SampleItem& item : BuildSampleFolder()) {
    const SampleExpectation& e = item.expected;
    if (e.kind != SampleKind::ObjectFile) continue;
    SCOPED_TRACE(e.fileName);
    ObjectEntry entry;
    std::memset(&entry, 0, sizeof entry);
    const bool listed = VerifyObjectBytes(item.bytes, entry, VerifyOptions{});
    EXPECT_EQ(listed, e.listed);
    // An empty file cannot be mapped; empty bytes are simply too short.
    EXPECT_EQ(std::string(entry.details), item.bytes.empty() ? "File size too small." : e.details);
    if (!e.listed) continue;
    EXPECT_EQ(entry.status, e.status);
    EXPECT_EQ(entry.source, e.source);
    EXPECT_EQ(entry.type, e.type);
    EXPECT_EQ(std::string(entry.name), e.name);
    EXPECT_EQ(std::string(entry.stringText), e.text);
    EXPECT_EQ(entry.imageCount, e.imageCount);
    EXPECT_EQ(entry.decodedSize, e.decodedSize);
    EXPECT_EQ(entry.fileSize, e.fileSize);
    EXPECT_EQ(entry.checksum, e.checksum);
    EXPECT_EQ(std::string(Md5Text(entry.md5).data()), e.md5Text);
  }
}

TEST(VerifyBytesTest, TheCustomOptionLeavesShippedObjectsUnlisted) {
  for (const SampleItem& item : BuildSampleFolder()) {
    if (item.expected.kind != SampleKind::ObjectFile || !item.expected.listed) continue;
    ObjectEntry entry;
    std::memset(&entry, 0, sizeof entry);
    VerifyOptions custom;
    custom.custom = true;
    const bool shipped = item.expected.source >= 0 && item.expected.source <= 2;
    EXPECT_EQ(VerifyObjectBytes(item.bytes, entry, custom), !shipped) << item.expected.fileName;
  }
}

}  // namespace
