// The name clash warnings of quarvel-cli scan describe the files as the scan checked
// them: the stored headers the check read, not what the files hold by the time the
// warnings are found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/ScanChecks.h"
#include "cli/ScanClashes.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "platform/FolderSearch.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

TEST(ScanClashes, TakeTheHeadersTheCheckRead) {
  TempFolder temp;
  std::map<std::string, std::string> expected;
  for (const ClashExpectation& e : WriteClashFolder(temp.Path())) expected[e.fileName] = e.warning;
  std::vector<std::string> files;
  for (const fs::directory_entry& item : fs::directory_iterator(temp.Path())) files.push_back(item.path().string());
  std::sort(files.begin(), files.end());
  for (size_t jobs : {1u, 3u}) {
    std::vector<CheckedFile> results = CheckScanFiles(files, VerifyOptions{}, {}, jobs);
    for (const CheckedFile& file : results) EXPECT_EQ(file.storedHeader.has_value(), file.Listed()) << file.path;
    // After the check, COPY_B.DAT takes COPY_C.DAT's bytes (another stored checksum),
    // and COPY_A.DAT is gone: what the check saw stays a duplicate all the same.
    const std::vector<uint8_t> copyB = ReadFileBytes(temp.Path() / "COPY_B.DAT");
    const std::vector<uint8_t> copyA = ReadFileBytes(temp.Path() / "COPY_A.DAT");
    WriteFileBytes(temp.Path() / "COPY_B.DAT", ReadFileBytes(temp.Path() / "COPY_C.DAT"));
    fs::remove(temp.Path() / "COPY_A.DAT");
    WarnOfNameClashes(results);
    std::map<std::string, std::string> found;
    for (const CheckedFile& file : results)
      if (file.Listed()) found[std::string(FileNamePart(file.path))] = file.entry.details;
    EXPECT_EQ(found, expected) << jobs << " jobs";
    WriteFileBytes(temp.Path() / "COPY_B.DAT", copyB);
    WriteFileBytes(temp.Path() / "COPY_A.DAT", copyA);
  }
}

}  // namespace
