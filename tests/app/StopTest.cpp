// Commands stopped while they write a file: an interrupt or a termination request during
// clone or extract leaves nothing behind, neither under the file's name nor beside it,
// and a file size limit is a failure with a message.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "StopStepTool.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/ParkFileBuilder.h"
#include "kit/TestSystem.h"
#include "platform/ErrorText.h"

using namespace quarvel;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
  return names;
}

// An uncompressed object of 2 MiB: its copy is written a piece at a time.
Bytes BigObject(const std::string& name) {
  ObjectFileParts big;
  big.flagsByte0 = 0x01;
  big.name = name;
  big.decoded.assign(2 * 1024 * 1024, 0x2A);
  big.encoding = 0;
  return BuildObjectFile(big);
}

struct StopCase {
  const char* label;
  const char* command;
  int signal;
};

TEST(StopTest, StoppedCloneOrExtractLeavesNothingBehind) {
  const StopCase kCases[] = {
      {"clone, interrupted", "clone", SIGINT},
      {"clone, terminated", "clone", SIGTERM},
      {"extract, interrupted", "extract", SIGINT},
      {"extract, terminated", "extract", SIGTERM},
  };
  for (const StopCase& c : kCases) {
    SCOPED_TRACE(c.label);
#ifdef _WIN32
    // Windows stops a console program by a console event (Ctrl+C here); Wine does not
    // deliver Ctrl+Break to a console of the program's own, and has no termination signal.
    if (c.signal != SIGINT) continue;
#endif
    TempFolder folder;
    const fs::path objects = folder.Path() / "ObjData";
    fs::create_directory(objects);
    std::vector<std::string> args{c.command};
    if (std::string(c.command) == "clone") {
      WriteFileBytes(objects / "BIGOBJ.DAT", BigObject("BIGOBJ"));
      args.insert(args.end(), {(objects / "BIGOBJ.DAT").string(), "BIGCOPY"});
    } else {
      SavedGameParts recipe;
      recipe.packed = {BigObject("BIGOBJ")};
      WriteFileBytes(folder / "carrier.sv6", BuildSavedGame(recipe));
      args.insert(args.end(), {folder / "carrier.sv6", objects.string()});
    }
    const std::set<std::string> before = Names(objects);
    args.push_back(std::to_string(c.signal));
    const ProgramRun run = RunProgram(QUARVEL_STOP_STEP_TOOL, args);
#ifdef _WIN32
    // Ended by the console's default handler (Windows gives the exit code of an
    // interrupt, Wine 0), not by the command's end.
    EXPECT_NE(run.exit, kStopStepToolNotStopped) << run.err;
#else
    EXPECT_EQ(run.exit, -1) << "ended by the signal, not exited: " << run.exit << run.err;
#endif
    EXPECT_EQ(Names(objects), before) << "no half-written object, under its name or beside it";
  }
}

// A file size limit that the object's copy exceeds: the command says so and fails, and
// leaves nothing; the signal of the limit does not kill it.
TEST(StopTest, FileSizeLimitIsAFailureWithAMessage) {
#ifdef _WIN32
  GTEST_SKIP() << "no file size limit on Windows";
#else
  for (const char* command : {"clone", "extract"}) {
    SCOPED_TRACE(command);
    TempFolder folder;
    const fs::path objects = folder.Path() / "ObjData";
    fs::create_directory(objects);
    std::vector<std::string> args{command};
    if (std::string(command) == "clone") {
      WriteFileBytes(objects / "BIGOBJ.DAT", BigObject("BIGOBJ"));
      args.insert(args.end(), {(objects / "BIGOBJ.DAT").string(), "BIGCOPY"});
    } else {
      SavedGameParts recipe;
      recipe.packed = {BigObject("BIGOBJ")};
      WriteFileBytes(folder / "carrier.sv6", BuildSavedGame(recipe));
      args.insert(args.end(), {folder / "carrier.sv6", "--into", objects.string()});
    }
    const std::set<std::string> before = Names(objects);
    // The limit and the signal's default action are inherited by the program.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ProgramRun run = RunProgram(QUARVEL_CLI_PATH, args);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(run.exit, 1) << run.out << run.err;
    if (std::string(command) == "clone") {
      EXPECT_NE(run.err.find("Could not create the new .DAT file."), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
                "BIGOBJ: failed, writing BIGOBJ.DAT failed: " + SystemErrorMessage(EFBIG));
    }
    EXPECT_EQ(Names(objects), before);
  }
#endif
}

}  // namespace
