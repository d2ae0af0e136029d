// Checking on several threads, in batches whose MD5 digests are computed together, gives
// the results of checking one file after the other, in its order, bit for bit, whatever
// the MD5 path and the number of threads; and never runs further ahead of the taker than
// its slots allow.
#include "objfile/ParallelScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/ChunkEncoder.h"
#include "kit/Corpus.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/SampleFolder.h"
#include "kit/TestSystem.h"
#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "platform/FolderSearch.h"
#include "platform/InputFile.h"

using namespace quarvel;

namespace {

// The sample folder's matches in the folder search's order.
std::vector<std::string> SampleMatches(const TempFolder& folder, const std::string& name = "ObjData") {
  WriteSampleFolder(folder.Path() / name);
  std::vector<std::string> paths;
  FolderSearch search;
  for (bool found = search.First((folder / (name + "/*.DAT")).c_str()); found; found = search.Next())
    paths.push_back(search.Path());
  return paths;
}

std::vector<CheckedFile> CheckAll(size_t jobs, const std::vector<std::string>& paths, const VerifyOptions& options) {
  std::vector<CheckedFile> results;
  size_t next = 0;
  CheckFilesInOrder(
      jobs, options,
      [&](std::string& path) {
        if (next == paths.size()) return false;
        path = paths[next++];
        return true;
      },
      [&](const CheckedFile& file) {
        results.push_back(file);
        return true;
      });
  return results;
}

// The scan as it ran before there were threads: one file after the other, one record.
std::vector<CheckedFile> CheckOneByOne(const std::vector<std::string>& paths, const VerifyOptions& options) {
  std::vector<CheckedFile> results;
  for (const std::string& path : paths) {
    CheckedFile file;
    file.path = path;
    file.outcome = VerifyObjectPath(path.c_str(), file.entry, options);
    results.push_back(file);
  }
  return results;
}

// Every MD5 path this processor has, each forced on the whole process in turn.
std::vector<Md5Path> AvailablePaths() {
  std::vector<Md5Path> paths;
  for (Md5Path path : {Md5Path::Scalar, Md5Path::Sse2, Md5Path::Avx2, Md5Path::Avx512})
    if (Md5PathAvailable(path)) paths.push_back(path);
  return paths;
}

class ForcedMd5Path {
public:
  explicit ForcedMd5Path(Md5Path path) { ForceMd5Path(path); }
  ~ForcedMd5Path() { ForceMd5Path(std::nullopt); }
};

// The scan of `paths` on each of `jobs` gives `expected`, row by row and bit for bit.
void ExpectRows(const std::vector<CheckedFile>& expected, const std::vector<std::string>& paths,
                const VerifyOptions& options, std::initializer_list<size_t> jobs, const std::string& what) {
  for (size_t count : jobs) {
    const std::vector<CheckedFile> got = CheckAll(count, paths, options);
    ASSERT_EQ(got.size(), expected.size()) << what << ", " << count << " jobs";
    size_t differing = 0;
    for (size_t i = 0; i < got.size() && differing < 5; ++i) {
      const std::string row = what + ", " + std::to_string(count) + " jobs, row " + std::to_string(i) + " " + paths[i];
      EXPECT_EQ(got[i].path, expected[i].path) << row;
      EXPECT_EQ(got[i].outcome, expected[i].outcome) << row;
      // Bit for bit: the whole record, zero bytes included.
      const bool same = std::memcmp(&got[i].entry, &expected[i].entry, sizeof(ObjectEntry)) == 0;
      EXPECT_TRUE(same) << row << ": " << got[i].entry.details << " | " << expected[i].entry.details;
      differing += same ? 0 : 1;
    }
  }
}

// Each forced MD5 path, on one thread, two and many: the results of one file after the
// other.
void ExpectRowsOnEveryPath(const std::vector<std::string>& paths, const std::string& what) {
  const std::vector<CheckedFile> expected = CheckOneByOne(paths, VerifyOptions{});
  for (Md5Path path : AvailablePaths()) {
    ForcedMd5Path forced(path);
    ExpectRows(expected, paths, VerifyOptions{}, {1, 2, 8}, what + ", MD5 path " + Md5PathName(path));
  }
}

TEST(ParallelScan, GivesTheResultsOfOneFileAfterTheOther) {
  TempFolder folder("quarvel-parallel-");
  // The sample folder's files over and over: more than two threads have slots, so that
  // the slots go round, and more than a batch holds.
  const std::vector<std::string> matches = SampleMatches(folder);
  ASSERT_GT(matches.size(), 10u);
  std::vector<std::string> paths;
  while (paths.size() <= kScanSlots) paths.insert(paths.end(), matches.begin(), matches.end());

  VerifyOptions custom;
  custom.custom = true;
  VerifyOptions noVerify;
  noVerify.verify = false;
  noVerify.language = 2;
  for (const VerifyOptions& options : {VerifyOptions{}, custom, noVerify})
    ExpectRows(CheckOneByOne(paths, options), paths, options, {1, 2, 3, 8}, "sample folder");
  ExpectRowsOnEveryPath(paths, "sample folder");
}

// Real objects: more decoded data than one batch's area holds, so batches also end
// before they are full.
TEST(ParallelScan, RealObjectsGiveTheResultsOfOneFileAfterTheOther) {
  const std::filesystem::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (corpus.empty() || !std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus folder";
  std::vector<std::string> paths;
  for (const auto& item : std::filesystem::recursive_directory_iterator(corpus))
    if (item.is_regular_file()) paths.push_back(item.path().string());
  std::sort(paths.begin(), paths.end());
  ASSERT_GT(paths.size(), 100u);
  ExpectRowsOnEveryPath(paths, "corpus");
}

// The bounds of a batch: files whose data fill its area several times over, a chunk
// read in pieces and hashed on its own, and between them files refused at every step
// and files that are never opened; each encoding, small and large.
TEST(ParallelScan, FilesAtTheBoundsOfABatchKeepTheirResults) {
  TempFolder folder("quarvel-parallel-");
  const std::vector<std::string> sample = SampleMatches(folder);
  std::vector<std::string> paths;
  auto add = [&](const std::string& name, const ObjectFileParts& file) {
    paths.push_back(folder / name);
    WriteFileBytes(paths.back(), BuildObjectFile(file));
  };
  for (int i = 0; i < 5; ++i) {
    // Just under the decoder's limit, so that no two fit the area together with the rest.
    ObjectFileParts large;
    large.flagsByte0 = FlagsByte(SmallScenery, kSourceCodeCustom);
    large.name = "LARGE" + std::to_string(i);
    large.decoded.resize(kDecodeLimit - 1 - size_t(i) * 4099);
    for (size_t k = 0; k < large.decoded.size(); ++k) large.decoded[k] = uint8_t((k * 7) ^ (k >> 9) ^ size_t(i));
    large.encoding = std::array<uint8_t, 4>{Rle, Rotate, Uncompressed, Rle}[size_t(i) % 4];
    if (i == 4) large.checksum = 1;  // Invalid CRC
    add("LARGE" + std::to_string(i) + ".DAT", large);
    paths.insert(paths.end(), sample.begin(), sample.begin() + long(sample.size() / 3));
  }
  paths.push_back(folder / "PIECES.DAT");
  WriteZeroObject(paths.back(), FlagsByte(Walls, kSourceCodeCustom), uint32_t(kLongestRunLengthChunk) + 1);
  paths.insert(paths.end(), sample.begin(), sample.end());
  paths.push_back(folder / "MISSING.DAT");
  ObjectFileParts broken;
  broken.chunk = std::vector<uint8_t>{0x80, 0x41};  // not a run-length code
  add("BROKEN.DAT", broken);
  ObjectFileParts repeats;
  repeats.encoding = RleRepeat;
  repeats.decoded.assign(3 << 20, 0x5A);
  add("REPEATS.DAT", repeats);
  ExpectRowsOnEveryPath(paths, "batch bounds");
}

TEST(ParallelScan, FileHeldByAWriterIsNotOpenedAndKeepsItsPlace) {
  TempFolder folder("quarvel-parallel-");
  const std::vector<std::string> paths = SampleMatches(folder);
  const size_t held = paths.size() / 2;
  FileHold writer(paths[held], FileHold::Writer);
  ASSERT_TRUE(writer.Held());
  const std::vector<CheckedFile> got = CheckAll(4, paths, VerifyOptions{});
  ASSERT_EQ(got.size(), paths.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].path, paths[i]) << i;
  EXPECT_EQ(got[held].outcome, VerifyOutcome::CannotOpen);
}

// Readers share a file: one reached twice at once (through a hard link, by two threads of
// one scan) or held by another reader is checked like any other, whatever the threads.
TEST(ParallelScan, ReadersShareFiles) {
  TempFolder folder("quarvel-parallel-");
  std::vector<std::string> paths;
  std::error_code linked;
  for (const std::string& path : SampleMatches(folder)) {
    paths.push_back(path);
    if (!std::filesystem::is_regular_file(path)) continue;
    // Right after its original, so that two threads take both at once.
    paths.push_back(path + ".LINK.DAT");
    std::filesystem::create_hard_link(path, paths.back(), linked);
    if (linked) GTEST_SKIP() << "no hard links here: " << linked.message();
  }
  const size_t held = 0;
  ASSERT_TRUE(std::filesystem::is_regular_file(paths[held]));
  FileHold reader(paths[held], FileHold::Reader);
  ASSERT_TRUE(reader.Held());

  const std::vector<CheckedFile> first = CheckAll(1, paths, VerifyOptions{});
  ASSERT_EQ(first.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    EXPECT_EQ(first[i].outcome != VerifyOutcome::CannotOpen, std::filesystem::is_regular_file(paths[i])) << paths[i];
  for (size_t jobs : {2u, 8u}) {
    const std::vector<CheckedFile> got = CheckAll(jobs, paths, VerifyOptions{});
    ASSERT_EQ(got.size(), first.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].outcome, first[i].outcome) << jobs << " jobs, " << paths[i];
      EXPECT_EQ(std::memcmp(&got[i].entry, &first[i].entry, sizeof(ObjectEntry)), 0) << jobs << " jobs, " << paths[i];
    }
  }
}

// The taker stops the scan: nothing more is handed over, and the paths asked for never
// run further ahead of the results taken than the slots hold.
TEST(ParallelScan, StopsWhenTheTakerSaysSoAndStaysWithinItsSlots) {
  for (size_t jobs : {1u, 2u, 6u}) {
    size_t asked = 0, taken = 0, mostAhead = 0;
    CheckFilesInOrder(
        jobs, VerifyOptions{},
        [&](std::string& path) {
          if (asked == 10000) return false;
          char name[64];
          std::snprintf(name, sizeof name, "/nonexistent-quarvel-folder/F%05zu.DAT", asked++);
          path = name;
          mostAhead = std::max(mostAhead, asked - taken);
          return true;
        },
        [&](const CheckedFile& file) {
          char expected[64];
          std::snprintf(expected, sizeof expected, "/nonexistent-quarvel-folder/F%05zu.DAT", taken);
          EXPECT_EQ(file.path, expected) << jobs << " jobs";
          EXPECT_STREQ(file.entry.path, expected) << jobs << " jobs";
          EXPECT_EQ(file.outcome, VerifyOutcome::CannotOpen);
          return ++taken < 700;
        });
    EXPECT_EQ(taken, 700u) << jobs << " jobs";
    EXPECT_LE(mostAhead, kScanSlots) << jobs << " jobs";
    EXPECT_LE(asked, 700 + kScanSlots) << jobs << " jobs";
  }
}

// Files that come slowly are not held back until a batch is full: with every read taking
// at least 3 ms, the first result comes long before the last file is asked for.
TEST(ParallelScan, SlowFilesAreHandedOverWithoutWaitingForAFullBatch) {
  TempFolder folder("quarvel-parallel-");
  const std::vector<std::string> matches = SampleMatches(folder);
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) paths.insert(paths.end(), matches.begin(), matches.end());
  SetInputReadHook([](const InputFile&, uint64_t, size_t) { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
  size_t asked = 0, askedAtFirst = 0, taken = 0;
  CheckFilesInOrder(
      1, VerifyOptions{},
      [&](std::string& path) {
        if (asked == paths.size()) return false;
        path = paths[asked++];
        return true;
      },
      [&](const CheckedFile&) {
        if (taken++ == 0) askedAtFirst = asked;
        return true;
      });
  SetInputReadHook({});
  EXPECT_EQ(taken, paths.size());
  ASSERT_GT(paths.size() * 3, 2 * size_t(kScanBatchWait.count()));
  EXPECT_LT(askedAtFirst, paths.size());
}

// A path too long for the entry is checked as nothing else: it keeps its place, whole.
TEST(ParallelScan, PathTooLongForTheEntryKeepsItsPlaceWhole) {
  TempFolder folder("quarvel-parallel-");
  std::vector<std::string> paths = SampleMatches(folder);
  const std::string tooLong = folder.Path().string() + "/" + std::string(kMaxPath, 'L') + ".DAT";
  paths.insert(paths.begin() + 1, tooLong);
  const std::vector<CheckedFile> got = CheckAll(3, paths, VerifyOptions{});
  ASSERT_EQ(got.size(), paths.size());
  EXPECT_EQ(got[1].path, tooLong);
  EXPECT_EQ(got[1].outcome, VerifyOutcome::PathTooLong);
  EXPECT_STREQ(got[1].entry.path, "") << "never cut to fit";
}

// However many threads are asked for, no more check at once than the machine runs: each
// keeps its working buffers, so the count asked for must not decide the memory taken.
TEST(ParallelScan, NeverMoreThreadsThanTheMachineRuns) {
  TempFolder folder("quarvel-parallel-");
  std::vector<std::string> paths;
  for (const char* name : {"ObjData1", "ObjData2", "ObjData3"}) {
    const std::vector<std::string> matches = SampleMatches(folder, name);
    paths.insert(paths.end(), matches.begin(), matches.end());
  }
  std::mutex mutex;
  std::set<std::thread::id> readers;
  SetInputReadHook([&](const InputFile&, uint64_t, size_t) {
    std::lock_guard lock(mutex);
    readers.insert(std::this_thread::get_id());
  });
  const std::vector<CheckedFile> got = CheckAll(1024, paths, VerifyOptions{});
  SetInputReadHook({});
  EXPECT_EQ(got.size(), paths.size());
  EXPECT_GE(readers.size(), 1u);
  EXPECT_LE(readers.size(), DefaultScanJobs());
}

}  // namespace

// Files longer than a thread's first read, whose run-length data the scan makes over the
// file's own bytes: data shorter than its chunk, data that catches up with the bytes still
// to be read (a third longer than its chunk, and many times longer), and a chunk that is
// damaged after the data has caught up; among small files, on several threads at once.
TEST(ParallelScan, LongFilesDecodedOverTheirOwnBytesKeepTheirResults) {
  TempFolder folder("quarvel-parallel-");
  const std::vector<std::string> sample = SampleMatches(folder);
  std::vector<std::string> paths;
  const auto Data = [](size_t size, size_t literals, size_t run, uint32_t seed) {
    std::vector<uint8_t> data;
    uint32_t state = seed;
    while (data.size() < size) {
      for (size_t k = 0; k < literals; ++k) data.push_back(uint8_t((state = state * 1103515245u + 12345u) >> 24));
      data.insert(data.end(), run, uint8_t(state >> 16));
    }
    data.resize(size);
    return data;
  };
  struct Long {
    const char* name;
    size_t literals, run;  // the data: literals, then a run, over and over
    bool damaged;
  };
  const Long longs[] = {{"SHORTER", 64, 0, false},
                        {"THIRD", 8, 10, false},
                        {"MANY", 2, 120, false},
                        {"DAMAGED", 8, 10, true}};
  for (int copy = 0; copy < 6; ++copy) {
    for (const Long& l : longs) {
      ObjectFileParts file;
      file.flagsByte0 = FlagsByte(SmallScenery, kSourceCodeCustom);
      file.name = l.name;
      file.encoding = Rle;
      file.decoded = Data(700000 + size_t(copy) * 1000, l.literals, l.run, uint32_t(copy));
      if (l.damaged) {
        // The last code a literal of 128 bytes with one left.
        std::vector<uint8_t> chunk = EncodeChunk(Rle, file.decoded);
        chunk.insert(chunk.end(), {0x7F, 0x00});
        file.chunk = chunk;
      }
      paths.push_back(folder / (std::string(l.name) + std::to_string(copy) + ".DAT"));
      WriteFileBytes(paths.back(), BuildObjectFile(file));
      if (l.damaged) {
        ObjectEntry entry;
        EXPECT_EQ(VerifyObjectPath(paths.back().c_str(), entry, VerifyOptions{}), VerifyOutcome::Refused);
        EXPECT_STREQ(entry.details, "Decompression failed");
      }
      paths.insert(paths.end(), sample.begin(), sample.begin() + 3);
    }
  }
  ExpectRowsOnEveryPath(paths, "long files");
}
