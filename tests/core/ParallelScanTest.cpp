// Checking on several threads gives the single-threaded scan's results, in its order,
// and never runs further ahead of the taker than its slots allow.
#include "objfile/ParallelScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/SampleFolder.h"
#include "kit/TestSystem.h"
#include "platform/ExclusiveFile.h"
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
      [&](char (&path)[sizeof ObjectEntry::path]) {
        if (next == paths.size()) return false;
        std::snprintf(path, sizeof path, "%s", paths[next++].c_str());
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
    std::memset(&file, 0, sizeof file);
    std::snprintf(file.entry.path, sizeof file.entry.path, "%s", path.c_str());
    ExclusiveFile open;
    file.opened = open.Open(file.entry.path);
    file.listed = file.opened && VerifyObjectFile(open, file.entry, options);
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
        EXPECT_EQ(got[i].opened, expected[i].opened) << what;
        EXPECT_EQ(got[i].listed, expected[i].listed) << what;
        // Bit for bit: the whole record, zero bytes included.
        EXPECT_EQ(std::memcmp(&got[i].entry, &expected[i].entry, sizeof(ObjectEntry)), 0) << what;
      }
    }
  }
}

TEST(ParallelScan, FileHeldByAnotherOpenerIsNotOpenedAndKeepsItsPlace) {
  TempFolder folder("quarvel-parallel-");
  const std::vector<std::string> paths = SampleMatches(folder);
  const size_t held = paths.size() / 2;
  ExclusiveFile holder;
  ASSERT_TRUE(holder.Open(paths[held].c_str()));
  const std::vector<CheckedFile> got = CheckAll(4, paths, VerifyOptions{});
  ASSERT_EQ(got.size(), paths.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(std::string(got[i].entry.path), paths[i]) << i;
  EXPECT_FALSE(got[held].opened);
  EXPECT_FALSE(got[held].listed);
}

// The taker stops the scan: nothing more is handed over, and the paths asked for never
// run further ahead of the results taken than the slots hold.
TEST(ParallelScan, StopsWhenTheTakerSaysSoAndStaysWithinItsSlots) {
  for (size_t jobs : {1u, 2u, 6u}) {
    size_t asked = 0, taken = 0, mostAhead = 0;
    CheckFilesInOrder(
        jobs, VerifyOptions{},
        [&](char (&path)[sizeof ObjectEntry::path]) {
          if (asked == 10000) return false;
          std::snprintf(path, sizeof path, "/nonexistent-quarvel-folder/F%05zu.DAT", asked++);
          mostAhead = std::max(mostAhead, asked - taken);
          return true;
        },
        [&](const CheckedFile& file) {
          char expected[64];
          std::snprintf(expected, sizeof expected, "/nonexistent-quarvel-folder/F%05zu.DAT", taken);
          EXPECT_STREQ(file.entry.path, expected) << jobs << " jobs";
          EXPECT_FALSE(file.opened);
          return ++taken < 700;
        });
    EXPECT_EQ(taken, 700u) << jobs << " jobs";
    EXPECT_LE(mostAhead, std::max<size_t>(1, jobs * kScanSlotsPerJob)) << jobs << " jobs";
    EXPECT_LE(asked, 700 + jobs * kScanSlotsPerJob) << jobs << " jobs";
  }
}

}  // namespace
