// Cloning real files in a temporary folder: the copy's header and chunk, every refusal
// with its message, and that nothing is ever overwritten or left half written.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#ifndef _WIN32
#endif

#include <filesystem>

#include "OpsTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "objfile/ObjectFile.h"
#include "app/ObjectCommands.h"
#include "ops/CloneObject.h"
#include "kit/TestSystem.h"
#include "platform/InputFile.h"

namespace fs = std::filesystem;

using namespace quarvel;

namespace {

// Clones real object files in temporary folders, then reads the results back from disk. One table
// of cases describes copies that succeed, another describes refusals, each with its own way to
// prepare the folder and the message expected. Further tests disturb the clone while it runs, with
// a writer holding the file, a file shortened during reading, a step made to fail or a limit on
// file size. After a failure they expect a single message and no copy left behind.
constexpr const char* kOriginalName = "QVORIG  ";

class CloneTest : public testing::Test {
protected:
  TempFolder folder;
  // Collects messages and questions in lists instead of showing them, so a test can check both
  // their text and their number.
  ScriptedPrompts prompts;
};

struct CopyCase {
  const char* label;
  uint8_t sourceCode;
  uint8_t encoding;
  uint32_t flags;
  const char* newName;       // as typed
  const char* fileName;      // the copy's file
  const char* storedName;    // the copy's 8 name bytes
  uint8_t sourceCodeAfter;
  int32_t sourceAfter;
};

// A name with a blank and a symbol inside. ('|' passes the name rule but is refused as
// Windows refuses it in file names: see kFailures.)
#define QV_SYMBOL_NAME "A B+C"

// The rows use each of the encodings 0 to 3 once. They also cover the name's forms: "QvCopy \t "
// loses its trailing white space but keeps its small letters, "A B+C" has five characters and gets
// three blanks, and "ABCDEFGH" fills the eight bytes with none to spare.
constexpr CopyCase kCopies[] = {
    {"game kept", kSourceCodeGame, 1, 0, "QVCOPY", "QVCOPY.DAT", "QVCOPY  ", kSourceCodeGame, Game},
    {"game marked custom", kSourceCodeGame, 2, kCloneMarkCustom, "QvCopy \t ", "QvCopy.DAT", "QvCopy  ",
     kSourceCodeCustom, Custom},
    {"expansion marked custom", kSourceCodeWW, 3, kCloneMarkCustom, QV_SYMBOL_NAME, QV_SYMBOL_NAME ".DAT",
     QV_SYMBOL_NAME "   ",
     kSourceCodeCustom, Custom},
    {"custom kept, eight letters", kSourceCodeCustom, 0, 0, "ABCDEFGH", "ABCDEFGH.DAT", "ABCDEFGH",
     kSourceCodeCustom, Custom},
};

TEST_F(CloneTest, CopyHasNewHeaderAndTheSameChunk) {
  for (const CopyCase& c : kCopies) {
    SCOPED_TRACE(c.label);
    const auto original = folder / "QVORIG.DAT";
    const std::vector<uint8_t> extra = {0xEE, 0xEE, 0xEE};
    // The extra bytes follow the chunk and are not counted in its length, so a clone that copied
    // the whole file would carry them along.
    const std::vector<uint8_t> before = WriteObject(original, 1, c.sourceCode, kOriginalName, c.encoding, extra);
    const ObjectEntry entry = CheckedEntry(original);

    ASSERT_TRUE(CloneObjectFile(entry, c.newName, c.flags, prompts));
    EXPECT_TRUE(prompts.messages.empty());

    const std::vector<uint8_t> copy = ReadFileBytes(folder / c.fileName);
    // The entry header takes 16 bytes: four of flags, eight of name and four of checksum. The
    // encoding byte is at 16, the chunk's length at 17 to 20, and the chunk starts at 21.
    const uint32_t length = ReadU32(before, 17);
    // Stops the test on a wrong size, because the comparisons below step through both buffers and
    // would run past the end of a short one.
    ASSERT_EQ(copy.size(), kFileHeaderSize + length) << "extra bytes are not copied";
    EXPECT_EQ(copy[0], FlagsByte(1, c.sourceCodeAfter));
    EXPECT_TRUE(std::equal(copy.begin() + 1, copy.begin() + 4, before.begin() + 1)) << "flags bytes 1-3";
    EXPECT_EQ(std::string(copy.begin() + 4, copy.begin() + 12), c.storedName);
    // The ranges compared here leave out bytes 12 to 15, the checksum. It belongs to the new
    // header and is covered by the check of the copy below.
    EXPECT_TRUE(std::equal(copy.begin() + 16, copy.end(), before.begin() + 16)) << "chunk header and chunk";
    EXPECT_EQ(ReadFileBytes(original), before) << "the original is untouched";

    // The copy passes the check on its own: right checksum, expected source, no problem.
    ObjectEntry checked{};
    ASSERT_EQ(VerifyObjectPath((folder / c.fileName).c_str(), checked, VerifyOptions{}), VerifyOutcome::Listed);
    EXPECT_EQ(checked.status, Ok) << checked.details;
    EXPECT_STREQ(checked.details, "");
    EXPECT_EQ(checked.source, c.sourceAfter);
    EXPECT_EQ(checked.checksum, ReadU32(copy, 12));

    // A clone refuses a name that is taken. Where file names ignore case, the first row's
    // QVCOPY.DAT would stand in the way of the second row's QvCopy.DAT.
    std::filesystem::remove(folder / c.fileName);
  }
}

// Each case prepares the folder and returns the entry to clone.
struct FailureCase {
  const char* label;
  // Sets up the folder it is given and returns the entry to clone. The entry may describe a file
  // that is missing or damaged, as after a change on disk since the last check.
  std::function<ObjectEntry(const TempFolder&)> prepare;
  const char* newName;
  const char* message;
};

// Takes the bytes by value, so the caller's vector stays whole. The size must not exceed the
// present one, or resize would append zeros instead of cutting.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

ObjectEntry Original(const TempFolder& folder) {
  WriteObject(folder / "QVORIG.DAT", 1, kSourceCodeCustom, kOriginalName);
  return CheckedEntry(folder / "QVORIG.DAT");
}

// The entry is put together by hand, because most of these bytes would not pass a check. The clone
// must therefore find the damage in the file itself and not rely on the entry.
ObjectEntry WithBytes(const TempFolder& folder, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(folder / "QVORIG.DAT", bytes);
  return HandEntry(folder / "QVORIG.DAT", kOriginalName, Custom);
}

std::vector<uint8_t> GoodBytes() {
  ObjectFileParts fileParts;
  fileParts.name = kOriginalName;
  fileParts.decoded = SampleData();
  return BuildObjectFile(fileParts);
}

const FailureCase kFailures[] = {
    {"same name", Original, "QVORIG", "The new name must be different from the current name."},
    {"same name with trailing white space", Original, "QVORIG \t\r\n",
     "The new name must be different from the current name."},
    {"empty", Original, "", "The new name is not valid."},
    {"nine characters", Original, "ABCDEFGHI", "The new name is not valid."},
    {"question mark", Original, "A?B", "The new name is not valid."},
    {"leading blank", Original, " AB", "The new name is not valid."},
    {"byte above 0x7F", Original, "AB\xE9", "The new name is not valid."},
    {"file gone",
     [](const TempFolder& f) { return HandEntry(f / "GONE.DAT", kOriginalName, Custom); },
     "QVCOPY", "Could not read in existing .DAT file."},
    {"empty file", [](const TempFolder& f) { return WithBytes(f, {}); }, "QVCOPY",
     "Could not read in existing .DAT file."},
    {"shorter than a header", [](const TempFolder& f) { return WithBytes(f, Truncated(GoodBytes(), 10)); },
     "QVCOPY", "Could not read in existing .DAT file."},
    {"shorter than its length says",
     [](const TempFolder& f) { return WithBytes(f, Truncated(GoodBytes(), GoodBytes().size() - 1)); }, "QVCOPY",
     "Could not read in existing .DAT file."},
    {"length near 4 GiB",
     [](const TempFolder& f) {
       std::vector<uint8_t> bytes = GoodBytes();
       // Adding the 21 header bytes to this length in 32 bits would wrap around: 4294967280 + 21
       // gives 5, which looks smaller than the file. The clone must still see that the file is too
       // short.
       WriteU32(bytes.data() + 17, 0xFFFFFFF0u);
       return WithBytes(f, bytes);
     },
     "QVCOPY", "Could not read in existing .DAT file."},
    {"bad encoding",
     [](const TempFolder& f) {
       ObjectFileParts fileParts;
       fileParts.name = kOriginalName;
       fileParts.decoded = SampleData();
       // The file is as long as its header says, so reading succeeds and only decoding fails. That
       // is why the message speaks of decompressing and not of reading.
       fileParts.encoding = 4;
       fileParts.chunk = std::vector<uint8_t>{1, 2, 3};
       return WithBytes(f, BuildObjectFile(fileParts));
     },
     "QVCOPY", "Could not decompress existing .DAT file."},
    {"chunk of length 0",
     [](const TempFolder& f) {
       ObjectFileParts fileParts;
       fileParts.name = kOriginalName;
       fileParts.chunk = std::vector<uint8_t>{};
       return WithBytes(f, BuildObjectFile(fileParts));
     },
     "QVCOPY", "Could not decompress existing .DAT file."},
    {"new file exists",
     [](const TempFolder& f) {
       // Four bytes that no clone would write, so the comparison after the refusal would notice if
       // the file had been replaced.
       WriteFileBytes(f / "QVCOPY.DAT", std::vector<uint8_t>{'k', 'e', 'e', 'p'});
       return Original(f);
     },
     "QVCOPY",
     "Could not create the new .DAT file: \"QVCOPY.DAT\" exists already in the object's folder. Choose another name."},
    // Refused on every system, so that a copy made on one can be used on the others.
    {"a character Windows refuses in file names", Original, "A|B", "Windows cannot hold \"|\" in a file name."},
    {"a device name", Original, "CON", "Windows cannot hold a file named CON.DAT: CON names a device."},
    {"a device name in small letters, with blanks after it", Original, "lpt1  ",
     "Windows cannot hold a file named lpt1.DAT: lpt1 names a device."},
    {"a folder has the new name",
     [](const TempFolder& f) {
       std::filesystem::create_directory(f / "QVCOPY.DAT");
       return Original(f);
     },
     "QVCOPY",
     "Could not create the new .DAT file: \"QVCOPY.DAT\" exists already in the object's folder. Choose another name."},
    {"path too long",
     [](const TempFolder& f) {
       // A folder of 250 characters: "QV.DAT" fits beside it, "QVCOPY12.DAT" does not.
       const std::filesystem::path folder = f.Path() / std::string(250 - f.Path().string().size() - 1, 'd');
       std::filesystem::create_directories(folder);
       WriteObject(folder / "QV.DAT", 1, kSourceCodeCustom, kOriginalName);
       // With 250 characters of folder, "/QV.DAT" adds 7 and gives 257, while "/QVCOPY12.DAT" adds
       // 13 and gives 263. These two checks keep the case meaningful if the way the path is built
       // changes.
       EXPECT_LT((folder / "QV.DAT").string().size(), 260u);
       EXPECT_GE((folder / "QVCOPY12.DAT").string().size(), 260u);
       return CheckedEntry(folder / "QV.DAT");
     },
     "QVCOPY12", "The new .DAT file's path would be too long. Choose a shorter name or move the object to a "
                 "folder with a shorter path."},
};

TEST_F(CloneTest, EveryFailureShowsItsMessageAndWritesNothing) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.label);
    // A new folder for each case, since several leave a QVCOPY.DAT or a QVORIG.DAT that would
    // change the outcome of the next.
    TempFolder caseFolder;
    const ObjectEntry entry = c.prepare(caseFolder);
    std::vector<std::filesystem::path> filesBefore;
    // Goes into subfolders as well, because the case with the long path would put its copy in one.
    for (const auto& item : std::filesystem::recursive_directory_iterator(caseFolder.Path()))
      filesBefore.push_back(item.path());
    std::vector<uint8_t> existingCopy;
    // Stays empty where QVCOPY.DAT is a folder, whose bytes cannot be read; for that case the list
    // of paths has to do.
    if (std::filesystem::is_regular_file(caseFolder / "QVCOPY.DAT")) existingCopy = ReadFileBytes(caseFolder / "QVCOPY.DAT");

    ScriptedPrompts seen;
    EXPECT_FALSE(CloneObjectFile(entry, c.newName, kCloneMarkCustom, seen));
    // Exactly one message: none would leave the user without a reason, and the lines below need
    // the first element to exist.
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Copy Failed");
    EXPECT_EQ(seen.messages[0].text, c.message);
    EXPECT_EQ(seen.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(seen.questions.empty());

    std::vector<std::filesystem::path> filesAfter;
    for (const auto& item : std::filesystem::recursive_directory_iterator(caseFolder.Path()))
      filesAfter.push_back(item.path());
    // A directory iterator gives no particular order, so two equal sets of files could come out
    // differently unless sorted.
    std::sort(filesBefore.begin(), filesBefore.end());
    std::sort(filesAfter.begin(), filesAfter.end());
    EXPECT_EQ(filesAfter, filesBefore) << "no file is added or removed";
    if (!existingCopy.empty()) {
      EXPECT_EQ(ReadFileBytes(caseFolder / "QVCOPY.DAT"), existingCopy) << "not overwritten";
    }
  }
}

TEST_F(CloneTest, FileHeldByAWriterCannotBeRead) {
  const ObjectEntry entry = Original(folder);
  FileHold writer(entry.path, FileHold::Writer);
  // Without this, a hold that was not obtained would look like a clone that ignores writers.
  ASSERT_TRUE(writer.Held());
  EXPECT_FALSE(CloneObjectFile(entry, "QVCOPY", 0, prompts));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Could not read in existing .DAT file.");
  EXPECT_FALSE(Exists(folder / "QVCOPY.DAT"));
}

// Another program shortens the file while the clone reads it: no copy is left behind.
// (On Windows a reader keeps every writer out.)
TEST_F(CloneTest, FileShortenedWhileReadIsNotCopied) {
#ifdef _WIN32
  GTEST_SKIP() << "a reader keeps every writer out on Windows";
#endif
  const auto original = folder / "QVORIG.DAT";
  WriteObject(original, 1, kSourceCodeCustom, kOriginalName, 1, std::vector<uint8_t>(3 * 4096, 0xEE));
  // Made while the file is still whole. Only after this is the shortening set up, so it strikes
  // the clone's reading and not this check.
  const ObjectEntry entry = CheckedEntry(original);
  ShortenOnRead shorten(original, 30);
  EXPECT_FALSE(CloneObjectFile(entry, "QVCOPY", 0, prompts));
  // Shows that the shortening really took place, so the refusal is not due to some other cause.
  EXPECT_TRUE(shorten.Done());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Could not read in existing .DAT file.");
  EXPECT_FALSE(Exists(folder / "QVCOPY.DAT"));
}

// A chunk longer than any compressed one is copied a piece at a time, with its checksum,
// and another program shortening it meanwhile leaves no copy.
TEST_F(CloneTest, LongUncompressedChunkIsCopiedInPieces) {
  const auto original = folder / "QVLONG.DAT";
  // Five bytes more than the longest run-length chunk, so the length lies just past the limit up
  // to which a chunk could be compressed.
  const uint32_t length = uint32_t(kLongestRunLengthChunk) + 5;
  WriteZeroObject(original, FlagsByte(3, kSourceCodeCustom), length);
  ObjectEntry entry{};
  ASSERT_EQ(VerifyObjectPath(original.c_str(), entry, {}), VerifyOutcome::Listed);
  size_t largestRead = 0;
  // Notes the largest single read the clone asks for. The lambda refers to a local variable, so
  // the hook has to be cleared again before that variable goes away.
  SetInputReadHook([&](const InputFile&, uint64_t, size_t count) { largestRead = std::max(largestRead, count); });
  ASSERT_TRUE(CloneObjectFile(entry, "QVCOPY", 0, prompts));
  SetInputReadHook({});
  // No read may ask for more than 1 MiB, which keeps the memory needed apart from the length of
  // the chunk.
  EXPECT_LE(largestRead, size_t(1) << 20);
  ObjectEntry copy{};
  ASSERT_EQ(VerifyObjectPath((folder / "QVCOPY.DAT").c_str(), copy, {}), VerifyOutcome::Listed);
  EXPECT_EQ(copy.status, Ok) << copy.details;
  EXPECT_EQ(copy.decodedSize, length);
  // The data is stored uncompressed, so the copy has 21 header bytes and then as many bytes as the
  // decoded data.
  EXPECT_EQ(fs::file_size(folder / "QVCOPY.DAT"), 21u + length);

#ifndef _WIN32  // a reader keeps every writer out on Windows
  ShortenOnRead shorten(original, 3u << 20, 2u << 20);
  EXPECT_FALSE(CloneObjectFile(entry, "QVCUT", 0, prompts));
  EXPECT_TRUE(shorten.Done());
  EXPECT_EQ(prompts.messages.back().text, "Could not read in existing .DAT file.");
  EXPECT_FALSE(Exists(folder / "QVCUT.DAT"));
#endif
}


// A copy that fails at any step of its writing: the system refusing a write (on POSIX,
// through a file size limit), or a step made to fail.
TEST_F(CloneTest, CopyThatCannotBeWrittenWholeIsRemoved) {
  struct WriteCase {
    const char* label;
    std::function<bool(const ObjectEntry&, ScriptedPrompts&)> clone;
  };
  // Returns a function that clones with a hook refusing one step. Both lambdas capture the step by
  // value, since the returned function is called long after this one has ended.
  auto failingAt = [](CloneStep failing) {
    return [failing](const ObjectEntry& entry, ScriptedPrompts& seen) {
      return CloneObjectFile(entry, "QVCOPY", 0, seen, [failing](CloneStep step) { return step != failing; });
    };
  };
  std::vector<WriteCase> cases = {
      {"failing once created", failingAt(CloneStep::CopyCreated)},
      {"failing after the header", failingAt(CloneStep::HeaderWritten)},
      {"failing after the chunk", failingAt(CloneStep::ChunkWritten)},
  };
#ifndef _WIN32
  cases.push_back({"the header fits the file size limit, the chunk does not", [](const ObjectEntry& entry,
                                                                                  ScriptedPrompts& seen) {
                     // The limit is 25 bytes: the 21 of the header fit and only 4 of the chunk do.
                     // It is set inside this function because the original must be written first,
                     // without it.
                     FileSizeLimit limit(kFileHeaderSize + 4);
                     return CloneObjectFile(entry, "QVCOPY", 0, seen);
                   }});
#endif
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder caseFolder;
    const ObjectEntry entry = Original(caseFolder);
    ScriptedPrompts seen;
    EXPECT_FALSE(c.clone(entry, seen));
    ASSERT_EQ(seen.messages.size(), 1u);
    // The text is the same whichever step failed, unlike the refusals for a name that is taken,
    // which advise choosing another.
    EXPECT_EQ(seen.messages[0].text, "Could not create the new .DAT file.");
    EXPECT_FALSE(Exists(caseFolder / "QVCOPY.DAT")) << "the partial copy is gone";
  }
}

}  // namespace
