// quarvel-cli scan: listed files of one folder whose objects have the same name.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/ObjectFileBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

TEST(CliScanClash, FilesOfOneFolderWithOneNameAreWarnings) {
  TempFolder temp;
  const fs::path one = temp.Path() / "one", two = temp.Path() / "two";
  std::map<std::string, std::string> expected;
  for (const ClashExpectation& e : WriteClashFolder(one)) expected["one/" + e.fileName] = e.warning;
  // The same names in another folder clash with nothing there.
  fs::create_directories(two);
  WriteFileBytes(two / "TWIN.DAT", ReadFileBytes(one / "COPY_A.DAT"));
  WriteFileBytes(two / "CROSS.DAT", ReadFileBytes(one / "WALL.DAT"));
  expected["two/TWIN.DAT"] = expected["two/CROSS.DAT"] = "";

  const ProgramRun run = RunProgram(QUARVEL_CLI_PATH, {"scan", "--format", "json", one.string(), two.string()});
  EXPECT_EQ(run.exit, 0) << "warnings only: " << run.err;
  const json document = json::parse(run.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << run.out;
  std::map<std::string, std::string> found;
  for (const json& row : document["rows"]) {
    const std::string file = fs::path(row["path"].get<std::string>()).lexically_relative(temp.Path()).generic_string();
    found[file] = row["details"];
    EXPECT_EQ(row["status"], row["details"] == "" ? Ok : Warning) << file;
    EXPECT_EQ(row["statusText"], row["details"] == "" ? "Ok" : "Warning") << file;
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(document["summary"]["warning"], 5);

  // The table says the same; files named one by one are files of their folder too.
  const ProgramRun table =
      RunProgram(QUARVEL_CLI_PATH, {"scan", (one / "COPY_A.DAT").string(), (one / "COPY_C.DAT").string()});
  EXPECT_NE(table.out.find("COPY_A.DAT  TWIN"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("Same object name as COPY_C.DAT"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("Same object name as COPY_A.DAT"), std::string::npos) << table.out;
  // Alone, a file is only its own check.
  const ProgramRun alone = RunProgram(QUARVEL_CLI_PATH, {"scan", "--format", "json", (one / "COPY_A.DAT").string()});
  EXPECT_EQ(json::parse(alone.out)["rows"][0]["details"], "");
}

}  // namespace
