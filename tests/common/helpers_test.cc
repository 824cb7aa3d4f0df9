// Stamps, text helpers, number formatting and the code page 437 literal.
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/format.h"
#include "common/stamp.h"
#include "common/text.h"

namespace vornix {
namespace {

// The year is stored as years since 1980 and the seconds are halved, so 1992 becomes 12 and 56
// becomes 28. The round trip is exact because 56 is even; an odd second would lose its last unit.
TEST(StampTest, PacksLikeDos) {
  DateTime t{1992, 3, 5, 12, 34, 56};
  PackedStamp s = PackStamp(t);
  EXPECT_EQ(uint32_t(s), (12u << 25) | (3u << 21) | (5u << 16) | (12u << 11) | (34u << 5) | 28u);
  EXPECT_EQ(UnpackStamp(s), t);
  EXPECT_EQ(PackStamp({1980, 0, 0, 0, 0, 0}), 0);
}

// The year occupies the top seven bits, so later times give larger numbers. 2043 is year 63 and
// leaves bit 31 clear; 2044 is year 64, and 64 << 25 sets the sign bit.
TEST(StampTest, OrdersByTimeAsSignedNumbers) {
  EXPECT_LT(PackStamp({1992, 3, 5, 23, 59, 0}), PackStamp({1992, 3, 6, 0, 0, 0}));
  EXPECT_LT(PackStamp({1999, 12, 31, 0, 0, 0}), PackStamp({2000, 1, 1, 0, 0, 0}));
  EXPECT_LT(PackStamp({2026, 12, 22, 10, 0, 0}), PackStamp({2026, 12, 22, 10, 1, 0}));
  // 2044 and later wrap to negative: the documented range ends in 2043.
  EXPECT_GT(PackStamp({2043, 12, 31, 0, 0, 0}), 0);
  EXPECT_LT(PackStamp({2044, 1, 1, 0, 0, 0}), 0);
}

// Day 1 is 1 January of year 1 in the Gregorian calendar extended backwards, which puts 1 January
// 1970 at 719163. The century years matter most: 2000 is a leap year, 1900 and 2100 are not.
TEST(CalendarTest, SerialDaysAndLeapYears) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(1992));
  EXPECT_EQ(SerialDay(1992, 3, 1) - SerialDay(1992, 2, 28), 2);
  EXPECT_EQ(SerialDay(1900, 3, 1) - SerialDay(1900, 1, 1), 59);
  EXPECT_EQ(SerialDay(1970, 1, 1), 719163);
  for (int64_t d : {SerialDay(1980, 1, 1), SerialDay(2000, 2, 29), SerialDay(2100, 3, 1)}) {
    int y, m, day;
    DateOfSerialDay(d, y, m, day);
    EXPECT_EQ(SerialDay(y, m, day), d);
  }
  int y, m, day;
  // 1900 has 365 days, so adding 365 lands on 1 January 1901; counting it as a leap year would
  // give 31 December 1900.
  DateOfSerialDay(SerialDay(1900, 1, 1) + 365, y, m, day);
  EXPECT_EQ(y * 10000 + m * 100 + day, 19010101);
}

// The width is a minimum: longer numbers and texts come back whole. A minus sign counts towards
// it, and UpperCase leaves the byte 0x81 alone.
TEST(TextTest, PadLeftUpperCaseAndAlignment) {
  EXPECT_EQ(PadLeft(7, 3, '0'), "007");
  EXPECT_EQ(PadLeft(7, 3, ' '), "  7");
  EXPECT_EQ(PadLeft(1234, 3, '0'), "1234");
  EXPECT_EQ(PadLeft(-5, 3, ' '), " -5");
  EXPECT_EQ(UpperCase("my.cfg \x81z"), "MY.CFG \x81Z");
  EXPECT_EQ(RightAlign("ab", 4), "  ab");
  EXPECT_EQ(RightAlign("abcdef", 4), "abcdef");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
}

// Exact halves show the rounding rule: 1536/1024 is 1.5 and gives 2, while 1535/1024 stays just
// below and gives 1. A result wider than its field is not cut, as 10240.00 in width 7 shows.
TEST(FormatTest, RoundsHalvesAwayFromZero) {
  struct Case {
    int64_t num, den;
    int decimals, width;
    const char* want;
  } cases[] = {
      {1536, 1024, 0, 5, "    2"}, {1535, 1024, 0, 5, "    1"},  {256, 1024, 1, 6, "   0.3"},
      {0, 1024, 1, 6, "   0.0"},   {-256, 1024, 1, 6, "  -0.3"}, {10240000, 1000, 2, 7, "10240.00"},
      {5, 1000, 2, 7, "   0.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(FormatRatio(c.num, c.den, c.decimals, c.width), c.want);
  }
  // 0.25, 1.5 and -2.5 are exact in binary, so these are true ties; rounding to even would give
  // 0.2 and -2 for the first and last.
  EXPECT_EQ(FormatFixed(0.25, 1, 6), "   0.3");
  EXPECT_EQ(FormatFixed(1.5, 0, 3), "  2");
  EXPECT_EQ(FormatFixed(-2.5, 0, 3), " -3");
  EXPECT_EQ(FormatFixed(0.0, 2, 7), "   0.00");
}

TEST(Cp437Test, LiteralGivesCodePageBytes) {
  constexpr std::string_view box = "╔═╗║│∙»√α\f"_cp437;
  EXPECT_EQ(box, std::string_view("\xC9\xCD\xBB\xBA\xB3\xF9\xAF\xFB\xE0\x0C", 10));
  EXPECT_EQ(Cp437ByteToUtf8(0xC4), "─");
  EXPECT_EQ(Cp437ToUtf8("A\xB0\xDB"), "A░█");
  // Bytes from 0x80 up stand for characters outside ASCII, which need at least two bytes in UTF-8.
  // The counter is an int because a uint8_t would wrap to 0 before reaching 0x100.
  for (int b = 0x80; b < 0x100; ++b) {
    std::string utf8 = Cp437ByteToUtf8(uint8_t(b));
    EXPECT_GE(utf8.size(), 2u) << b;
  }
}

}  // namespace
}  // namespace vornix
