// quarvel-cli scan --jobs: the number of checking threads, which never changes the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "kit/SampleFolder.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace {

struct JobsCase {
  std::vector<std::string> jobs;  // the option's words
  int exit;                       // 2: a usage error
};

TEST(CliJobs, TakesAWholeNumberOfThreadsFromOneTo1024) {
  TempFolder folder;
  WriteSampleFolder(folder.Path() / "ObjData");
  const JobsCase kCases[] = {
      {{}, 1},  // not given: one per core (the sample folder holds errors: exit 1)
      {{"--jobs", "4"}, 1},   {{"--jobs=1"}, 1},        {{"--jobs", "1024"}, 1},
      {{"--jobs", "0"}, 2},   {{"--jobs", "1025"}, 2},  {{"--jobs", "-2"}, 2},
      {{"--jobs", "2x"}, 2},  {{"--jobs", " 2"}, 2},    {{"--jobs="}, 2},
  };
  for (const JobsCase& c : kCases) {
    std::vector<std::string> args{"scan", "--format", "tsv"};
    args.insert(args.end(), c.jobs.begin(), c.jobs.end());
    args.push_back(folder / "ObjData");
    std::string joined;
    for (const std::string& a : c.jobs) joined += "[" + a + "]";
    const ProgramRun run = RunProgram(QUARVEL_CLI_PATH, args);
    EXPECT_EQ(run.exit, c.exit) << joined << "\n" << run.err;
    if (c.exit == 2) {
      EXPECT_NE(run.err.find("--jobs"), std::string::npos) << joined << "\n" << run.err;
    }
  }
}

TEST(CliJobs, EveryNumberOfThreadsWritesTheSameRows) {
  TempFolder folder;
  WriteSampleFolder(folder.Path() / "ObjData");
  for (const char* format : {"tsv", "json", "table"}) {
    std::string first;
    for (const char* jobs : {"1", "2", "5", "16"}) {
      const ProgramRun run =
          RunProgram(QUARVEL_CLI_PATH, {"scan", "--jobs", jobs, "--all", "--format", format, folder / "ObjData"});
      EXPECT_EQ(run.exit, 1) << jobs << " jobs, " << format << "\n" << run.err;
      if (first.empty()) first = run.out;
      EXPECT_EQ(run.out, first) << jobs << " jobs, " << format;
    }
    EXPECT_NE(first.find("1920PATH"), std::string::npos) << format;
  }
}

// Scans never shut each other out: every file twice through hard links, two scans of it at
// once, the folder named a second time through a symbolic link to it (each file once).
TEST(CliJobs, ScansShareTheirFiles) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const fs::path objData = folder.Path() / "ObjData";
  for (const SampleExpectation& e : WriteSampleFolder(objData)) {
    if (e.kind != SampleKind::ObjectFile) continue;
    std::error_code linked;
    fs::create_hard_link(objData / e.fileName, objData / (e.fileName + ".LINK.DAT"), linked);
    if (linked) GTEST_SKIP() << "no hard links here: " << linked.message();
  }
  const std::vector<std::string> scan{"scan", "--all", "--format", "tsv"};
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = scan;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(QUARVEL_CLI_PATH, args);
  };
  const ProgramRun alone = run({"--jobs", "1", objData.string()});
  const ProgramRun threads = run({"--jobs", "16", objData.string()});
  EXPECT_EQ(threads.out, alone.out);

  auto first = std::async(std::launch::async, run, std::vector<std::string>{objData.string()});
  auto second = std::async(std::launch::async, run, std::vector<std::string>{objData.string()});
  EXPECT_EQ(first.get().out, alone.out) << "the first of two scans at once";
  EXPECT_EQ(second.get().out, alone.out) << "the second of two scans at once";

  if (UsersMakeFolderLinks()) {
    fs::create_directory_symlink(objData, folder.Path() / "Link");
    EXPECT_EQ(run({objData.string(), (folder.Path() / "Link").string()}).out, alone.out);
  }
}

}  // namespace
