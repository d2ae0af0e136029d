#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/Utility.h"
#include "platform/ErrorText.h"

using namespace quarvel;

namespace {

std::string SystemText(uint32_t code) {
  char text[520];
  EXPECT_TRUE(SystemErrorText(code, text, sizeof text)) << code;
  return text;
}

TEST(PanicReport, NamesTheSystemTextLineAndBareFileName) {
  // EIO on POSIX, ERROR_ACCESS_DENIED on Windows: either way a code with a system text.
  const std::string text = SystemText(5);
  ASSERT_FALSE(text.empty());
  EXPECT_GE(static_cast<unsigned char>(text.back()), 32);
  EXPECT_EQ(PanicText(5, "C:\\quarvel\\app\\Utility.cpp", 42), text + "\nat line 42 of Utility.cpp");
}

struct FileCase {
  const char* file;
  const char* shown;
};

constexpr FileCase kFiles[] = {
    {"C:\\src\\Utility.cpp", "Utility.cpp"},
    {"Utility.cpp", "Utility.cpp"},
    {nullptr, ""},
    {"", ""},
    {"C:\\src\\", ""},
    {"/work/main/app/Utility.cpp", "Utility.cpp"},
    {"C:\\src/app\\x/Utility.cpp", "Utility.cpp"},
};

TEST(PanicReport, CodesWithoutTextAndFileNames) {
  EXPECT_EQ(PanicText(0x12345678, "a.cpp", 7), "Error 0x00005678\nat line 7 of a.cpp");
  EXPECT_EQ(PanicText(0xFFFFFFFF, "a.cpp", 4294967295u), "Error 0x0000FFFF\nat line 4294967295 of a.cpp");
  for (const FileCase& c : kFiles) {
    const std::string text = PanicText(0x12345678, c.file, 1);
    EXPECT_EQ(text, std::string("Error 0x00005678\nat line 1 of ") + c.shown)
        << (c.file ? c.file : "(null)");
  }
  const std::string longName(1000, 'x');
  EXPECT_EQ(PanicText(0x12345678, longName.c_str(), 1).size(), 519u);
}

TEST(PanicReport, CodeZeroReturns) {
  ReportPanic(0, __FILE__, __LINE__);
  SUCCEED();
}

void ShoutingReporter(const char* caption, const char* text) {
  std::fprintf(stderr, "custom[%s|%s]\n", caption, text);
}

TEST(PanicReportDeathTest, ReportsAndEndsWithTheCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReportPanic(5, "/x/y/Reporter.cpp", 9), ::testing::ExitedWithCode(5),
              "PANIC!\n.+\nat line 9 of Reporter\\.cpp");
#ifdef _WIN32
  constexpr int kExitCode = 0x12345678;  // Windows keeps all 32 bits
#else
  constexpr int kExitCode = 0x78;
#endif
  EXPECT_EXIT((SetPanicReporter(&ShoutingReporter), ReportPanic(0x12345678, "f.cpp", 3)),
              ::testing::ExitedWithCode(kExitCode), "custom\\[PANIC!\\|Error 0x00005678\nat line 3 of f\\.cpp\\]");
#ifndef _WIN32
  // Only eight bits of the status reach the parent: a multiple of 256 must not read as 0.
  EXPECT_EXIT(ReportPanic(0x100, "f.cpp", 1), ::testing::ExitedWithCode(255), "PANIC!");
#endif
}

}  // namespace
