// Checking on several threads gives the single-threaded scan's results, in its order,
// and never runs further ahead of the taker than its slots allow.
#include "objfile/ParallelScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/SampleFolder.h"
#include "kit/TestSystem.h"
#include "platform/InputFile.h"
#include "platform/FolderSearch.h"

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

TEST(ParallelScan, GivesTheSingleThreadedResultsRowByRow) {
  TempFolder folder("quarvel-parallel-");
  // Three copies of the sample folder, one after the other: more files than two
  // threads have slots, so that the slots go round.
  std::vector<std::string> paths;
  for (const char* name : {"ObjData1", "ObjData2", "ObjData3"}) {
    const std::vector<std::string> matches = SampleMatches(folder, name);
    ASSERT_GT(matches.size(), 10u);
    paths.insert(paths.end(), matches.begin(), matches.end());
  }
  ASSERT_GT(paths.size(), 2 * kScanSlotsPerJob);

  VerifyOptions custom;
  custom.custom = true;
  VerifyOptions noVerify;
  noVerify.verify = false;
  noVerify.language = 2;
  for (const VerifyOptions& options : {VerifyOptions{}, custom, noVerify}) {
    const std::vector<CheckedFile> expected = CheckOneByOne(paths, options);
    for (size_t jobs : {1u, 2u, 3u, 8u}) {
      const std::vector<CheckedFile> got = CheckAll(jobs, paths, options);
      ASSERT_EQ(got.size(), expected.size()) << jobs << " jobs";
      for (size_t i = 0; i < got.size(); ++i) {
        const std::string what = std::to_string(jobs) + " jobs, row " + std::to_string(i) + " " + expected[i].entry.path;
        EXPECT_EQ(got[i].path, expected[i].path) << what;
        EXPECT_EQ(got[i].outcome, expected[i].outcome) << what;
        // Bit for bit: the whole record, zero bytes included.
        EXPECT_EQ(std::memcmp(&got[i].entry, &expected[i].entry, sizeof(ObjectEntry)), 0) << what;
      }
    }
  }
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
    EXPECT_LE(mostAhead, std::max<size_t>(1, jobs * kScanSlotsPerJob)) << jobs << " jobs";
    EXPECT_LE(asked, 700 + jobs * kScanSlotsPerJob) << jobs << " jobs";
  }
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
