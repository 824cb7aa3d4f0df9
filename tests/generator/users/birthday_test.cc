// Birthday matching and the birthday bulletin.
#include "generator/users/birthday.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "generator/users/birthday_bulletin.h"
#include "tests/generator/users/user_file.h"

namespace vornix::users {
namespace {

using testing::BirthDateOf;

// Checks the birthday code from the stored date to the finished bulletin. A birth date is a 16-bit
// count of days, with 0 for 1 January 1900; it is turned into a calendar date, and its month and
// day are compared with today's. Matching names are collected through AddBirthday into a
// BirthdayList, which WriteBirthdayBulletin then renders, here into a string for comparison.
TEST(BirthdayTest, DayNumbersCountFromFirstJanuary1900) {
  struct Case {
    uint16_t birthDate;
    int year, month, day;
  } cases[] = {
      {0, 1900, 1, 1},   {1, 1900, 1, 2},     {58, 1900, 2, 28},   {59, 1900, 3, 1},
      {365, 1901, 1, 1}, {1519, 1904, 2, 29}, {36524, 2000, 1, 1}, {65535, 2079, 6, 6},
  };
  // Days 58 and 59 are 28 February and 1 March because 1900 was not a leap year. Day 1519 is 4 *
  // 365 + 59, the first 29 February in the range, and 65535 is the largest value the field can
  // hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.birthDate);
    DateTime d = DateOfBirthDate(c.birthDate);
    EXPECT_EQ(d.Year, c.year);
    EXPECT_EQ(d.Month, c.month);
    EXPECT_EQ(d.Day, c.day);
  }
}

TEST(BirthdayTest, MatchesMonthAndDayWhateverTheYear) {
  const uint16_t leapDay = BirthDateOf(1904, 2, 29);
  // Day 0 counts as a real birthday on 1 January, not as a missing date. Day 59 is 1 March 1900
  // and must not match 29 February 2028, though both are the 60th day of their year: month and day
  // decide, not the position in the year.
  struct Case {
    uint16_t birthDate;
    DateTime today;
    bool match;
  } cases[] = {
      {0, {2026, 1, 1}, true},
      {0, {2026, 1, 2}, false},
      {0, {2026, 12, 1}, false},
      {59, {2026, 3, 1}, true},
      {59, {2028, 2, 29}, false},
      {365, {1999, 1, 1}, true},
      {leapDay, {2028, 2, 29}, true},
      {leapDay, {2027, 2, 28}, false},
      {leapDay, {2027, 3, 1}, false},
      {BirthDateOf(1970, 3, 5), {2026, 3, 5}, true},
      {BirthDateOf(1970, 5, 3), {2026, 3, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.birthDate) + " on " + std::to_string(c.today.Year) + "-" +
                 std::to_string(c.today.Month) + "-" + std::to_string(c.today.Day));
    EXPECT_EQ(BirthdayMatchesToday(c.birthDate, c.today), c.match);
  }
}

TEST(BirthdayTest, ListKeepsTheFirstSeventeen) {
  BirthdayList list;
  for (int i = 1; i <= 18; ++i) {
    UserName name;
    name.Set("USER " + std::to_string(i));
    AddBirthday(list, name);
  }
  // The 18th name is dropped without an error and the names already held stay as they were.
  EXPECT_EQ(list.Count, 17);
  EXPECT_EQ(list.Names[0].str(), "USER 1");
  EXPECT_EQ(list.Names[16].str(), "USER 17");
}

// The bulletin as its file holds it.
std::string BirthdayText(const BirthdayList& names, int count, const DateTime& today) {
  StringSink sink;
  WriteBirthdayBulletin(sink, names, count, today);
  return sink.text();
}

TEST(BirthdayBulletinTest, ByteForByte) {
  BirthdayList list;
  UserName name;
  name.Set("ALICE SMITH");
  AddBirthday(list, name);
  name.Set("BARTHOLOMEW Q. WINTERBOTT");  // 25 characters: fills the column
  AddBirthday(list, name);

  // Inside the frame a row is 37 columns: 5 for the number, 25 for the name and 7 blanks. Month
  // and day are each padded to two columns, giving " 3/ 5".
  const std::string expected =
      std::string("@CLS@@07@\r\n") +
      std::string("                    @1F@╒═════════════════════════════════════╕@07@\r\n"_cp437) +
      std::string(
          "                    @1F@│@1E@     Happy Birthday on  3/ 5 for     @1F@│@07@\r\n"_cp437) +
      std::string("                    @1F@╞═════════════════════════════════════╡@07@\r\n"_cp437) +
      std::string(
          "                    @1F@│  1. @1A@ALICE SMITH                     @1F@│@07@\r\n"_cp437) +
      std::string(
          "                    @1F@│  2. @1A@BARTHOLOMEW Q. WINTERBOTT       @1F@│@07@\r\n"_cp437) +
      std::string("                    @1F@╘═════════════════════════════════════╛@07@\r\n"_cp437) +
      "                      Vornix v4.1 - BBS Bulletin Generator\r\n"
      "@PAUSE@\r\n";
  EXPECT_EQ(BirthdayText(list, list.Count, {2026, 3, 5}), expected);
}

TEST(BirthdayBulletinTest, NamesCannotActAsCodesOrControls) {
  BirthdayList list;
  UserName name;
  name.Set("@CLS@\x1b[5m");
  AddBirthday(list, name);
  const std::string text = BirthdayText(list, list.Count, {2026, 3, 5});
  // The leading @ becomes a question mark, which breaks up the code, and the escape character
  // becomes a blank. The name keeps its 9 characters, so 16 blanks fill its column and the usual 7
  // follow.
  EXPECT_NE(text.find("@1A@?CLS@ [5m" + std::string(25 - 9 + 7, ' ') + "@1F@"), std::string::npos)
      << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(BirthdayBulletinTest, TwoDigitDateAndSeventeenRows) {
  BirthdayList list;
  for (int i = 1; i <= 17; ++i) {
    UserName name;
    name.Set("U" + std::to_string(i));
    AddBirthday(list, name);
  }
  std::string text = BirthdayText(list, list.Count, {2026, 12, 22});
  EXPECT_NE(text.find("Happy Birthday on 12/22 for "), std::string::npos);
  EXPECT_NE(text.find("@1F@│ 17. @1A@U17                             @1F@│@07@\r\n"_cp437),
            std::string::npos);
  // The rows end with the last name; no empty numbered row follows.
  EXPECT_EQ(text.find(" 18. "), std::string::npos);
}

}  // namespace
}  // namespace vornix::users
