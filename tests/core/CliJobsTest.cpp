// quarvel-cli scan --jobs: the number of checking threads, which never changes the result.
#include <gtest/gtest.h>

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

}  // namespace
