#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "platform/FolderSearch.h"
#include "platform/WindowsVersion.h"
#include "kit/TestSystem.h"

namespace fs = std::filesystem;

using namespace quarvel;

namespace {

std::vector<std::string> Arguments(const CCommandLine& line) {
  std::vector<std::string> out;
  for (int i = 0; i < line.Count(); ++i) out.emplace_back(line[i]);
  return out;
}

struct SplitCase {
  const char* text;
  std::vector<std::string> arguments;
};

const SplitCase kSplits[] = {
    {"", {}},
    {"a b", {"a", "b"}},
    {"a  \t b \t ", {"a", "b"}},
    {"  a", {"", "a"}},
    {"   ", {""}},
    {"\"-language:5\" -custom", {"-language:5", "-custom"}},
    {"a\\\\\"b c\"", {"a\\b c"}},          // 2 backslashes + quote: one backslash, quoting
    {"a\\\"b", {"a\"b"}},                  // 1 backslash + quote: a literal quote
    {"a\\\\\\\"b", {"a\\\"b"}},            // 3 backslashes + quote
    {"a\\\\b c\\", {"a\\\\b", "c\\"}},     // backslashes without a quote stay as they are
    {"\\\\\\\\\" a\"", {"\\\\ a"}},        // 4 backslashes + quote
    {"x\"y z\"w v", {"xy zw", "v"}},
    {"\"a\"\"b\" c", {"a\"b c"}},          // "" inside quotes: a quote, and quoting ends
    {"\"", {""}},
    {"\"\"", {""}},
    {"\"\"\"a b", {"\"a", "b"}},
};

TEST(CommandLine, SplitsByTheQuotingRules) {
  for (const auto& c : kSplits) {
    CCommandLine line;
    EXPECT_EQ(line.Parse(c.text), static_cast<int>(c.arguments.size())) << c.text;
    EXPECT_EQ(Arguments(line), c.arguments) << c.text;
    EXPECT_EQ(line.LastError(), CCommandLine::Error::None) << c.text;
  }
}

TEST(CommandLine, RefusesNullAndRefillsCleanly) {
  CCommandLine line;
  EXPECT_EQ(line.Parse("one two three"), 3);
  EXPECT_EQ(line.Parse("four"), 1);
  EXPECT_STREQ(line[0], "four");
  EXPECT_EQ(line[1], nullptr);
  EXPECT_EQ(line[-1], nullptr);
  EXPECT_EQ(line.Parse(nullptr), 0);
  EXPECT_EQ(line.LastError(), CCommandLine::Error::InvalidParameter);
  EXPECT_EQ(line[0], nullptr);
}

struct Options {
  bool custom, grid, verify;
  int32_t language;
  bool operator==(const Options&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Options& o) {
  return os << "custom=" << o.custom << " grid=" << o.grid << " verify=" << o.verify
            << " language=" << o.language;
}

// The language field starts at this value so that setting it to 0 shows.
constexpr int32_t kUntouched = 77;
constexpr Options kStart{false, true, true, kUntouched};

Options Apply(const char* commandLine, OptionSigns signs = OptionSigns::DashOrSlash) {
  ResetAppSettings();
  AppSettings.language = kUntouched;
  EXPECT_TRUE(ParseOptions(commandLine, signs));
  return {AppSettings.custom, AppSettings.grid, AppSettings.verify, AppSettings.language};
}

Options With(int32_t language) { return {false, true, true, language}; }
constexpr Options kNoGrid{false, false, true, kUntouched};
constexpr Options kNoVerify{false, true, false, kUntouched};
constexpr Options kCustom{true, true, true, kUntouched};

struct OptionCase {
  const char* commandLine;
  Options expected;
};

const OptionCase kOptions[] = {
    {"", kStart},
    {"-nogrid", kNoGrid},
    {"/nogrid", kNoGrid},
    {"--nogrid", kNoGrid},
    {"/-nogrid", kNoGrid},
    {"-NOGRID", kNoGrid},
    {"-noverify", kNoVerify},
    {"-custom", kCustom},
    // Abbreviations match the first name in the order that begins with them.
    {"-l", With(0)},
    {"-lang", With(0)},
    {"-language", With(0)},
    {"-n", kNoGrid},
    {"-no", kNoGrid},
    {"-nov", kNoVerify},
    {"-c", kCustom},
    {"-nogridlines", kNoGrid},
    {"-customize", kCustom},
    // Values.
    {"-language:12", With(12)},
    {"-language=12", With(12)},
    {"/language:0x0C", With(12)},
    {"-language:0x1A", With(26)},
    {"-language=0X1A", With(26)},
    {"-language=010", With(10)},
    {"-language:09", With(9)},
    {"-language:-3", With(-3)},
    {"-language:abc", With(0)},
    {"-language:", With(0)},
    {"-language:0", With(0)},
    {"\"-language: 7\"", With(7)},
    {"-language:1=2", With(1)},
    {"-language=1:2", With(2)},
    {"-language:99999999999", With(INT32_MAX)},
    {"-language:-99999999999", With(INT32_MIN)},
    {"-language:0xFFFFFFFF", With(INT32_MAX)},
    {"-language:999999999999999999999999", With(INT32_MAX)},
    // An abbreviation with a value covers the separator too and matches nothing.
    {"-lang=5", kStart},
    {"-", With(0)},
    {"/", With(0)},
    {"nogrid custom language:5 x-custom", kStart},
    {"-frobnicate", kStart},
    {"\"-language:5\" -custom", {true, true, true, 5}},
    {"-language:3 /language=4", With(4)},
    {"-noverify -nogrid -custom -language:0x10", {true, false, false, 16}},
};

TEST(ParseOptions, AppliesTheOptionTable) {
  for (const auto& c : kOptions) EXPECT_EQ(Apply(c.commandLine), c.expected) << c.commandLine;
}

// Where paths begin with '/', only '-' begins an option; what follows it is read as
// everywhere else.
const OptionCase kDashOnlyOptions[] = {
    {"/custom_objects", kStart},
    {"/nogrid /noverify /language:5 /", kStart},
    {"/home/me/RCT2/ObjData -nogrid", kNoGrid},
    {"-nogrid", kNoGrid},
    {"--nogrid", kNoGrid},
    {"-/nogrid", kNoGrid},
    {"/-nogrid", kStart},
    {"-c", kCustom},
    {"-language=0X1A", With(26)},
    {"-", With(0)},
};

TEST(ParseOptions, OnlyADashBeginsAnOptionWherePathsBeginWithASlash) {
  for (const auto& c : kDashOnlyOptions)
    EXPECT_EQ(Apply(c.commandLine, OptionSigns::DashOnly), c.expected) << c.commandLine;
  EXPECT_TRUE(IsOptionArgument("/x", OptionSigns::DashOrSlash));
  EXPECT_FALSE(IsOptionArgument("/x", OptionSigns::DashOnly));
  EXPECT_FALSE(IsOptionArgument(nullptr, OptionSigns::DashOrSlash));
#ifdef _WIN32
  EXPECT_EQ(kSystemOptionSigns, OptionSigns::DashOrSlash) << "Windows keeps both signs";
#else
  EXPECT_EQ(kSystemOptionSigns, OptionSigns::DashOnly);
  // The fault this mends: a folder of that name switched "custom" on.
  ResetAppSettings();
  const char* argv[] = {"quarvel", "/custom_objects", nullptr};
  ParseOptions(2, argv);
  EXPECT_FALSE(AppSettings.custom);
  ResetAppSettings();
#endif
}

TEST(FolderArgument, IsTheLastArgumentThatIsNoOptionMadeAbsolute) {
  char cwd[kMaxPath];
  ASSERT_TRUE(FullPathName(".", cwd, sizeof cwd));
  std::string here = cwd;
  if (!here.empty() && !IsPathSeparator(here.back())) here += kPathSeparator;
  const std::string absolute = here + "games" + kPathSeparator + "ObjData";
  struct Case {
    std::vector<const char*> argv;
    OptionSigns signs;
    std::string folder;
  };
  const Case cases[] = {
      {{"quarvel"}, OptionSigns::DashOnly, ""},
      {{"quarvel", "-nogrid", "-", "--custom"}, OptionSigns::DashOnly, ""},
      {{"quarvel", ""}, OptionSigns::DashOnly, ""},
      {{"quarvel", "ObjData"}, OptionSigns::DashOnly, here + "ObjData"},
      {{"quarvel", "-custom", "first", "-nogrid", "second"}, OptionSigns::DashOnly, here + "second"},
      {{"quarvel", absolute.c_str(), "-nogrid"}, OptionSigns::DashOnly, absolute},
      {{"quarvel", "/custom_objects"}, OptionSigns::DashOrSlash, ""},
      {{"quarvel", "ObjData", "/nogrid"}, OptionSigns::DashOrSlash, here + "ObjData"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = c.argv;
    argv.push_back(nullptr);
    EXPECT_EQ(FolderArgument(int(c.argv.size()), argv.data(), c.signs), c.folder) << c.argv.back();
  }
  EXPECT_EQ(FolderArgument(0, nullptr), "");
  // A name too long for a path buffer is handed on as it stands; the Check then finds nothing.
  const std::string longName(kMaxPath + 10, 'x');
  const char* argv[] = {"quarvel", longName.c_str(), nullptr};
  EXPECT_EQ(FolderArgument(2, argv), longName);
}

TEST(FolderArgument, NamesTheFolderThatOpeningItOpens) {
  if (!UsersMakeFolderLinks()) GTEST_SKIP() << "no folder links here";
  TempFolder temp;
  fs::create_directories(temp.Path() / "deep" / "inner");
  fs::create_directories(temp.Path() / "deep" / "ObjData");
  fs::create_directory_symlink(temp.Path() / "deep" / "inner", temp.Path() / "link");
  // By the text, link/../ObjData would be the missing temp/ObjData.
  const std::string named = temp / "link/../ObjData";
  const char* argv[] = {"quarvel", named.c_str(), nullptr};
  std::string expected;
  uint32_t error = 0;
  ASSERT_TRUE(ResolvePath((temp.Path() / "deep" / "ObjData").string().c_str(), expected, error));
  EXPECT_EQ(FolderArgument(2, argv), expected);
}

TEST(ParseOptions, TakesSeparateArgumentsAsTheyStand) {
  ResetAppSettings();
  // argv[0] is the program and never an option; the second argument is not split again,
  // so its value runs to the end of the argument and -custom stays part of it.
  const char* argv[] = {"-nogrid", "-language:5 -custom", "-noverify", nullptr};
  EXPECT_TRUE(ParseOptions(3, argv));
  EXPECT_TRUE(AppSettings.grid);
  EXPECT_FALSE(AppSettings.custom);
  EXPECT_FALSE(AppSettings.verify);
  EXPECT_EQ(AppSettings.language, 5);
  ResetAppSettings();
}

// A whole command line as Windows gives it: the program's name comes first, with its own
// rule, and is never taken for an option.
TEST(ProgramArguments, TakeTheProgramNameByItsOwnRule) {
  struct Case {
    const char* line;
    const char* rest;  // after SkipProgramName
    std::vector<std::string> argv;
  };
  const Case kCases[] = {
      {"quarvel.exe", "", {"quarvel.exe"}},
      {"quarvel.exe -nogrid", "-nogrid", {"quarvel.exe", "-nogrid"}},
      {"\"C:\\Program Files\\Quarvel\\quarvel.exe\"  -custom \t/nogrid",
       "-custom \t/nogrid",
       {"C:\\Program Files\\Quarvel\\quarvel.exe", "-custom", "/nogrid"}},
      // A backslash before the closing quote is a plain character in the name.
      {"\"C:\\odd\\\" -custom", "-custom", {"C:\\odd\\", "-custom"}},
      {"C:\\Games\\\"My Tools\"\\q.exe \"D:\\Obj Data\"", "\"D:\\Obj Data\"",
       {"C:\\Games\\My Tools\\q.exe", "D:\\Obj Data"}},
      {"", "", {""}},
  };
  for (const Case& c : kCases) {
    EXPECT_STREQ(SkipProgramName(c.line), c.rest) << c.line;
    CProgramArguments arguments(c.line);
    ASSERT_EQ(arguments.Count(), int(c.argv.size())) << c.line;
    for (int i = 0; i < arguments.Count(); ++i) EXPECT_EQ(arguments.Argv()[i], c.argv[size_t(i)]) << c.line;
    EXPECT_EQ(arguments.Argv()[arguments.Count()], nullptr);
  }
  EXPECT_EQ(SkipProgramName(nullptr), nullptr);
  EXPECT_EQ(CProgramArguments(nullptr).Count(), 1);

  // The program's name is no option, whatever it looks like.
  ResetAppSettings();
  CProgramArguments named("/nogrid.exe -language:7");
  EXPECT_TRUE(ParseOptions(named.Count(), named.Argv()));
  EXPECT_TRUE(AppSettings.grid);
  EXPECT_EQ(AppSettings.language, 7);
  ResetAppSettings();
}

TEST(OldWindows, WarnsBelowVersionFourNinety) {
  struct Case { bool queried; uint32_t major, minor; bool old; };
  constexpr Case kCases[] = {
      {true, 4, 0, true}, {true, 4, 10, true}, {true, 3, 95, true}, {false, 10, 0, true},
      {true, 4, 90, false}, {true, 5, 0, false}, {true, 10, 0, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(IsOldWindowsVersion(c.queried, c.major, c.minor), c.old) << c.major << "." << c.minor;
  EXPECT_FALSE(IsOldWindows()) << "no system this runs on is older than 4.90";
}

}  // namespace
