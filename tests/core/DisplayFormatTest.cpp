#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text/Utility.h"

using namespace quarvel;

namespace {

struct NumberCase {
  int32_t value;
  const char* text;
};

constexpr NumberCase kNumbers[] = {
    {0, "0"}, {-5, "-5"}, {999, "999"}, {1000, "1,000"}, {-1234, "-1,234"},
    {1234567, "1,234,567"}, {-100000, "-100,000"},
    {INT32_MAX, "2,147,483,647"}, {INT32_MIN, "-2,147,483,648"},
};

TEST(DisplayFormat, NumbersGroupInThrees) {
  for (const NumberCase& c : kNumbers) EXPECT_STREQ(FormatNumber(c.value), c.text) << c.value;
  for (const NumberCase& c : kNumbers) {
    if (c.value < 0) continue;
    EXPECT_STREQ(FormatUnsigned(uint64_t(c.value)), c.text) << c.value;
  }
  EXPECT_STREQ(FormatUnsigned(4294967295u), "4,294,967,295") << "beyond the signed range";
}

struct SizeCase {
  uint32_t size;
  const char* text;
};

constexpr SizeCase kSizes[] = {
    {0, "0 bytes"},
    {1, "1 bytes"},
    {1024, "1,024 bytes"},
    {1025, "1.0KB (1,025 bytes)"},
    {1280, "1.3KB (1,280 bytes)"},       // exactly 1.25: halves round up
    {3328, "3.3KB (3,328 bytes)"},       // exactly 3.25 (round-half-even would give 3.2)
    {1536, "1.5KB (1,536 bytes)"},
    {1126, "1.1KB (1,126 bytes)"},
    {1075, "1.0KB (1,075 bytes)"},       // 1.0498: just below a half
    {1048575, "1024.0KB (1,048,575 bytes)"},
    {1048576, "1024.0KB (1,048,576 bytes)"},
    {1048577, "1.0MB (1,048,577 bytes)"},
    {1310720, "1.3MB (1,310,720 bytes)"},
    {1073741824, "1024.0MB (1,073,741,824 bytes)"},
    {1610612736, "1.5GB (1,610,612,736 bytes)"},
    {2147483648u, "2.0GB (2,147,483,648 bytes)"},   // beyond the signed range
    {4294967295u, "4.0GB (4,294,967,295 bytes)"},
};

TEST(DisplayFormat, FileSizesPickTheirUnitAboveEachLimit) {
  for (const SizeCase& c : kSizes) EXPECT_STREQ(FormatFileSize(c.size), c.text) << c.size;
}

TEST(DisplayFormat, ResultsLiveInARingOfEight) {
  const char* first = FormatNumber(1);
  for (int i = 2; i <= 8; ++i) FormatNumber(i);
  EXPECT_STREQ(first, "1") << "eight results are kept";
  const char* ninth = FormatNumber(9);
  EXPECT_EQ(ninth, first);
  EXPECT_STREQ(first, "9");

  // A size takes two buffers (its own, then the number's): six more keep it, the seventh
  // takes its buffer.
  const char* size = FormatFileSize(2048);
  for (int i = 0; i < 6; ++i) FormatNumber(i);
  EXPECT_STREQ(size, "2.0KB (2,048 bytes)");
  FormatNumber(77);
  EXPECT_STREQ(size, "77");
}

}  // namespace
