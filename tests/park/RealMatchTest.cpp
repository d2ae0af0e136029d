// The real OpenRCT2 parks against the real objects they were built with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ParkTestSupport.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/OpenRct2Catalogue.h"
#include "kit/TestSystem.h"
#include "park/ExtractPacked.h"
#include "park/MatchNeeds.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

const char* const kParks[] = {
    "park/peninsula-economy.park", "park/two_ponds-economy.park", "park/forest_frontiers-economy.park",
    "park/mega_park-sandbox.park", "park/jungly_mtn-economy.park",
};

// The first 16 bytes of every object file of the folder, read by the test itself.
std::vector<std::pair<std::string, std::vector<uint8_t>>> HeadersOf(const fs::path& folder) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> headers;
  for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
    const std::vector<uint8_t> bytes = ReadFileBytes(item.path());
    if (bytes.size() >= 16) headers.emplace_back(item.path().filename().string(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16));
  }
  return headers;
}

TEST(RealMatchTest, EveryCustomEntryThatNamesAFileOfTheFolderIsPresent) {
  if (RealParks().empty() || RealCorpus().empty()) GTEST_SKIP() << "no shared park or object files";
  const fs::path ffa = RealCorpus() / "ffa";
  const std::vector<ObjectEntry> rows = ScanFolder(ffa);
  const auto headers = HeadersOf(ffa);
  ASSERT_FALSE(rows.empty());
  size_t named = 0;
  for (const char* file : kParks) {
    SCOPED_TRACE(file);
    const ParkRead read = ReadParkFile((RealParks() / file).string().c_str());
    ASSERT_TRUE(read.Ok()) << read.message;
    FolderObjects folder(rows);
    const std::vector<NeedMatch> matches = MatchNeeds(read.park, folder);
    ASSERT_EQ(matches.size(), read.park.needs.size());
    std::map<NeedStatus, size_t> statuses;
    for (size_t i = 0; i < matches.size(); ++i) {
      const NeededObject& need = read.park.needs[i];
      const NeedMatch& match = matches[i];
      ++statuses[match.status];
      if (need.kind == NeedKind::Json || need.entry.SourceCode() != 0) continue;
      uint8_t entry[16];
      WriteU32(entry, need.entry.flags);
      std::memcpy(entry + 4, need.entry.name, 8);
      WriteU32(entry + 12, need.entry.checksum);
      bool namesAFile = false;
      for (const auto& [name, header] : headers) namesAFile |= std::memcmp(header.data(), entry, 16) == 0;
      if (!namesAFile) continue;
      ++named;
      SCOPED_TRACE(TrimmedName(need.entry));
      EXPECT_EQ(match.status, NeedStatus::Present);
      ASSERT_NE(match.file, kNoRow);
      EXPECT_EQ(std::memcmp(rows[match.file].name, need.entry.name, 8), 0);
      EXPECT_EQ(match.openRct2, OpenRct2Outcome::LoadsFile);
    }
    std::printf("%s: %zu present, %zu packed, %zu other version, %zu missing, %zu OpenRCT2\n", file,
                statuses[NeedStatus::Present], statuses[NeedStatus::Packed], statuses[NeedStatus::OtherVersion],
                statuses[NeedStatus::Missing], statuses[NeedStatus::OpenRct2]);
  }
  EXPECT_GT(named, 0u);
}

// Every need of the real OpenRCT2 parks that OpenRCT2 itself brings is provided by
// OpenRCT2, and no such need is missing; every need it does not bring is the folder's, the
// park's packed copy, or missing.
TEST(RealMatchTest, WhatOpenRct2BringsIsProvidedByOpenRct2AndNeverMissing) {
  const OpenRct2Catalogue catalogue =
      ReadOpenRct2Catalogue(std::string(QUARVEL_SHARED_DIR) + "/catalogue/openrct2-objects-v1.7.9.tsv");
  if (RealParks().empty() || RealCorpus().empty() || catalogue.identifiers.empty())
    GTEST_SKIP() << "no shared park, object or catalogue files";
  const std::vector<ObjectEntry> rows = ScanFolder(RealCorpus() / "ffa");
  size_t bundledDat = 0, bundledJson = 0, adopted = 0, others = 0;
  for (const char* file : kParks) {
    SCOPED_TRACE(file);
    const ParkRead read = ReadParkFile((RealParks() / file).string().c_str());
    ASSERT_TRUE(read.Ok()) << read.message;
    FolderObjects folder(rows);
    const std::vector<NeedMatch> matches = MatchNeeds(read.park, folder);
    for (size_t i = 0; i < matches.size(); ++i) {
      const NeededObject& need = read.park.needs[i];
      const NeedMatch& match = matches[i];
      const bool json = need.kind == NeedKind::Json;
      const std::string key = json ? need.identifier : std::string(need.entry.name, 8);
      SCOPED_TRACE(key);
      const bool brought = json ? catalogue.identifiers.count(key) != 0 : catalogue.datNames.count(key) != 0;
      if (brought || match.openRct2 == OpenRct2Outcome::Converted) {
        EXPECT_EQ(ProviderOf(match.openRct2), NeedProvider::OpenRct2);
        EXPECT_EQ(match.status, NeedStatus::OpenRct2);
        if (brought) {
          ASSERT_NE(match.bundled, nullptr);
          EXPECT_EQ(json ? std::string(match.bundled->identifier) : std::string(match.bundled->datName, 8), key);
        }
        (json ? bundledJson : bundledDat) += 1;
        adopted += !json && need.entry.SourceCode() == 0 ? 1 : 0;
        continue;
      }
      ++others;
      EXPECT_EQ(match.bundled, nullptr);
      EXPECT_NE(ProviderOf(match.openRct2), NeedProvider::OpenRct2);
      // Not OpenRCT2's: where it comes from is what the status says.
      switch (ProviderOf(match.openRct2)) {
        case NeedProvider::Folder: EXPECT_TRUE(match.status == NeedStatus::Present || match.status == NeedStatus::OtherVersion); break;
        case NeedProvider::Packed: EXPECT_EQ(match.status, NeedStatus::Packed); break;
        case NeedProvider::None: EXPECT_EQ(match.status, NeedStatus::Missing); break;
        default: ADD_FAILURE() << NeedProviderKey(ProviderOf(match.openRct2)); break;
      }
    }
    const NeedCounts counts = CountNeeds(matches);
    EXPECT_EQ(counts.notFound, counts.missing);
    std::printf("%s: %zu provided by OpenRCT2, %zu by the folder, %zu packed, %zu keep it from loading\n", file,
                counts.fromOpenRct2, counts.fromFolder, counts.fromPacked, counts.notFound);
  }
  EXPECT_GT(bundledDat, 3000u);
  EXPECT_GT(bundledJson, 100u);
  EXPECT_GT(adopted, 5u);  // custom entries that OpenRCT2 adopted: TTRFTL03, XXBBBR01, MG-PRAR, ...
  EXPECT_GT(others, 100u);
}

// The objects a real park carries are the folder's own files, byte for byte: none is
// written again.
TEST(RealMatchTest, PackedObjectsAlreadyInTheFolderAreNotWrittenAgain) {
  if (RealParks().empty() || RealCorpus().empty()) GTEST_SKIP() << "no shared park or object files";
  const ParkRead read = ReadParkFile((RealParks() / "park/jungly_mtn-economy.park").string().c_str());
  ASSERT_TRUE(read.Ok()) << read.message;
  TempFolder temp("quarvel-extract-real-");
  const fs::path folder = temp.Path() / "ObjData";
  fs::copy(RealCorpus() / "ffa", folder);
  const std::vector<ObjectEntry> rows = ScanFolder(folder);
  FolderObjects objects(rows);
  const std::vector<ExtractResult> results = ExtractPackedObjects(read.park, folder.string(), objects);
  ASSERT_EQ(results.size(), read.park.packed.size());
  std::map<ExtractOutcome, size_t> outcomes;
  for (const ExtractResult& result : results) {
    ++outcomes[result.outcome];
    if (result.outcome == ExtractOutcome::AlreadyThere) {
      const std::vector<uint8_t> there = ReadFileBytes(folder / result.fileName);
      EXPECT_EQ(there, read.park.packed[result.packed].bytes) << result.fileName;
    }
  }
  std::printf("jungly_mtn: %zu already there, %zu written\n", outcomes[ExtractOutcome::AlreadyThere],
              outcomes[ExtractOutcome::Written]);
  EXPECT_GT(outcomes[ExtractOutcome::AlreadyThere], 0u);
  // What was written is new to the folder and makes it whole for the park.
  const std::vector<ObjectEntry> after = ScanFolder(folder);
  EXPECT_EQ(after.size(), rows.size() + outcomes[ExtractOutcome::Written]);
}

}  // namespace
