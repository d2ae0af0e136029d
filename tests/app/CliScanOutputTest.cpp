// quarvel-cli scan's forms of a result with OpenRCT2's own files in it: a JSON file that
// is no object is named only with --all, with its reason, and is no problem found.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ScanOutput.h"

using namespace quarvel;

namespace {

// Builds checked files by hand, without touching a disk, and passes them to the summary and to the
// JSON, TSV and table writers. The same list goes through each writer with and without --all, so
// the three forms must agree on which files they name.
CheckedFile File(const char* path, int32_t format, VerifyOutcome outcome, const char* details) {
  CheckedFile file;
  file.path = path;
  file.entry = ObjectEntry{};
  // snprintf cuts a text that is too long for the field and still ends it with a zero.
  std::snprintf(file.entry.path, sizeof file.entry.path, "%s", path);
  std::snprintf(file.entry.details, sizeof file.entry.details, "%s", details);
  file.entry.format = format;
  file.entry.status = Ok;
  file.outcome = outcome;
  return file;
}

TEST(CliScanOutput, AStrayJsonFileIsNamedOnlyWithAllAndIsNoProblem) {
  const char* const kReason = "Not an object: its root has no objectType.";
  const std::vector<CheckedFile> files = {
      File("/top/A.DAT", DatFormat, VerifyOutcome::Listed, ""),
      File("/top/o/object.json", JsonFormat, VerifyOutcome::Listed, ""),
      File("/top/o/package.json", JsonFormat, VerifyOutcome::NotAnObject, kReason),
  };
  const ScanSummary summary = SummarizeScan(files);
  // A.DAT and object.json are listed; package.json is the one unlisted file.
  EXPECT_EQ(summary.listed, 2u);
  EXPECT_EQ(summary.unlisted, 1u);
  EXPECT_FALSE(summary.ProblemsFound()) << "a stray JSON file is harmless to OpenRCT2";
  // A copy, so that the refused file does not get into the list written below.
  std::vector<CheckedFile> worse = files;
  worse.push_back(File("/top/B.DAT", DatFormat, VerifyOutcome::Refused, "Decompression failed"));
  EXPECT_TRUE(SummarizeScan(worse).ProblemsFound());

  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "--all" : "without --all");
    std::ostringstream json, tsv, table;
    WriteScanJson(json, files, all);
    WriteScanTsv(tsv, files, all);
    WriteScanTable(table, files, all);
    for (const std::string& text : {json.str(), tsv.str(), table.str()}) {
      // The stray file's name must be found exactly when all is true, so one comparison covers
      // both rounds.
      EXPECT_EQ(text.find("package.json") != std::string::npos, all) << text;
      EXPECT_EQ(text.find(kReason) != std::string::npos, all) << text;
      EXPECT_NE(text.find("object.json"), std::string::npos) << text;
    }
    if (all) {
      EXPECT_NE(json.str().find("\"message\": \"Not an object"), std::string::npos) << json.str();
      EXPECT_NE(tsv.str().find("\n0\t"), std::string::npos) << tsv.str();
    }
  }
}

}  // namespace
