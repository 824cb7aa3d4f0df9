// Reading the lines of an activity log: numbers, stamps, headers, content lines.
#include "generator/activity/scan/log_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/generator/activity/activity_fixture.h"

namespace vornix::activity {
namespace {

using testing::Stamp;

// The shared test tables, with one more activity text.
LogSearch Search() {
  SearchData s = testing::TestSearch();
  s.ActivitySearch[4].Set("download");
  return LogSearch(s);
}

TEST(ReadNumberTest, AcceptsLeadingBlanksAndASignButNothingAfterTheDigits) {
  struct Case {
    std::string text;
    std::optional<int32_t> want;
  } cases[] = {
      {"1650", 1650},
      {"  1650", 1650},
      {"+7", 7},
      {"-5", -5},
      {"1650 ", {}},
      {"", {}},
      {"  ", {}},
      {"-", {}},
      {"14.4K", {}},
      {"2147483647", 2147483647},
      {"2147483648", {}},
      {"-2147483648", INT32_MIN},
      {"99999999999999999999", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(c.text), c.want);
  }
}

TEST(ParseStampTest, ReadsTimeInFrontAndDateAtTheEnd) {
  struct Case {
    std::string line;
    PackedStamp want;
  } cases[] = {
      {"14:05 John Smith [1] - Springfield at 14400 on 12/21/26", Stamp(2026, 12, 21, 14, 5)},
      {" 9:05 x on  1/ 2/99", Stamp(1999, 1, 2, 9, 5)},
      {"00:00 81 = 1981 01/01/81", Stamp(1981, 1, 1, 0, 0)},
      {"00:00 80 = 2080 01/01/80", Stamp(2080, 1, 1, 0, 0)},
      {"23:59 the shortest 12/31/00", Stamp(2000, 12, 31, 23, 59)},
      {"14:0512/21/26", Stamp(2026, 12, 21, 14, 5)},
      // A date followed by a blank, a field with a trailing blank or a letter,
      // a signed field, a line too short to hold both: no stamp.
      {"14:05 John Smith [1] at 14400 on 12/21/26 ", 0},
      {"9 :05 John on 12/21/26", 0},
      {"14:05 John on 12/2l/26", 0},
      {"14:-5 John on 12/21/26", 0},
      {"14:05 J", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseStamp(c.line), c.want);
  }
}

TEST(ParseHeaderTest, FillsTheEntryFromItsPositions) {
  const LogSearch search = Search();
  NodeStats record;
  ParsedHeader h = ParseHeader("14:05 John Smith [12] - Springfield, IL at 14400 bps on 12/21/26",
                               search, record, 12);
  EXPECT_EQ(h.BaudIndex, 1);
  EXPECT_EQ(h.Entry.LoginTime.str(), "14:05");
  EXPECT_EQ(h.Entry.CallerName.str(), "John Smith");
  EXPECT_EQ(h.Entry.CallerFrom.str(), "Springfield, IL");
  EXPECT_EQ(h.Entry.NodeText.str(), " 12");
  EXPECT_EQ(h.Entry.BaudText.str(), "14400");
  EXPECT_EQ(h.Entry.NewUserMark, ' ');
  // 14400 holds 4400 but not 2400: only the second entry counts.
  EXPECT_EQ(record.BaudCalls, (std::array<int32_t, 5>{0, 1, 0, 0, 0}));
}

TEST(ParseHeaderTest, EveryBaudTextFoundCountsAndTheLastNamesTheCall) {
  const LogSearch search = Search();
  NodeStats record;
  ParsedHeader h =
      ParseHeader("14:05 A B [1] - C at 2400 then 14400 on 12/21/26", search, record, 1);
  EXPECT_EQ(h.BaudIndex, 1);
  EXPECT_EQ(h.Entry.BaudText.str(), "14400");
  EXPECT_EQ(record.BaudCalls, (std::array<int32_t, 5>{1, 1, 0, 0, 0}));

  // No baud text at all: a local call, nothing counted.
  NodeStats local;
  h = ParseHeader("14:05 Sysop [0] - Console at keyboard on 12/21/26", search, local, 1);
  EXPECT_EQ(h.BaudIndex, kNoBaudEntry);
  EXPECT_EQ(h.Entry.BaudText.str(), "Local");
  EXPECT_EQ(local, NodeStats{});
}

TEST(ParseHeaderTest, NameAndPlaceEdges) {
  const LogSearch search = Search();
  struct Case {
    std::string line;
    std::string name;
    std::string from;
  } cases[] = {
      // Both cut to 24 characters.
      {"14:05 Bartholomew Fitzgerald-Smythe [1] - Llanfairpwllgwyngyll Gwynedd at 2400 on "
       "12/21/26",
       "Bartholomew Fitzgerald-S", "Llanfairpwllgwyngyll Gwy"},
      // "[" too early for a name.
      {"14:05 [1] - Town at 2400 on 12/21/26", "", "Town"},
      {"14:05 X [1] - Town at 2400 on 12/21/26", "X", "Town"},
      // The first " at" lies before the place: the place ends before " on ".
      {"14:05 Pat at Home [1] - Town 2400 on 12/21/26", "Pat at Home", "Town 2400"},
      // Neither " at" after the place nor " on ": no place.
      {"14:05 Pat at Home [1] - Town 2400 12/21/26", "Pat at Home", ""},
      // No "]": the place starts at position 4.
      {"14:05 Pat [1 at 2400 on 12/21/26", "Pat", "05 Pat [1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    NodeStats record;
    ParsedHeader h = ParseHeader(c.line, search, record, 7);
    EXPECT_EQ(h.Entry.CallerName.str(), c.name);
    EXPECT_EQ(h.Entry.CallerFrom.str(), c.from);
    EXPECT_EQ(h.Entry.NodeText.str(), "  7");
  }
}

TEST(ParseLogLineTest, CpsReportsBelowThreeTimesTheSpeedAreAccepted) {
  const LogSearch search = Search();
  struct Case {
    int baud;
    std::string line;
    bool accepted;
    int32_t cps;
  } cases[] = {
      {0, "Zmodem download (CPS = 7199)", true, 7199},
      {0, "Zmodem download (CPS = 7200)", false, 0},
      {1, "Zmodem download (CPS = 1650)", true, 1650},
      {1, "Zmodem download (CPS = 43199)", true, 43199},
      // 32-bit reports: a fast connection is no negative figure.
      {1, "Zmodem download (CPS = 40000)", true, 40000},
      // Any one closing character; two characters after the number read nothing.
      {1, "Zmodem download (CPS = 1650]", true, 1650},
      {1, "Zmodem download (CPS = 1650) ", false, 0},
      {1, "Zmodem download (CPS = -50)", false, 0},
      {1, "Zmodem download (CPS =)", false, 0},
      // A speed text that is no number gives limit 0.
      {2, "Zmodem download (CPS = 1)", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    NodeStats record;
    char mark = ' ';
    ParseLogLine(c.line, record, search, c.baud, mark);
    int32_t count = c.accepted ? 1 : 0;
    EXPECT_EQ(record.BaudCps[c.baud], c.cps);
    EXPECT_EQ(record.BaudCpsCount[c.baud], count);
    // The protocol counts its use either way, its CPS only when accepted.
    EXPECT_EQ(record.ProtocolUses[0], 1);
    EXPECT_EQ(record.ProtocolCps[0], c.cps);
    EXPECT_EQ(record.ProtocolCpsCount[0], count);
    EXPECT_EQ(record.ProtocolUses[1], 0);
    EXPECT_EQ(mark, ' ');
  }
}

TEST(ParseLogLineTest, MarksNewUsersAndCountsEveryTextOnTheLine) {
  const LogSearch search = Search();
  NodeStats record;
  char mark = ' ';
  ParseLogLine("New user added", record, search, 1, mark);
  EXPECT_EQ(mark, '*');
  EXPECT_EQ(record, NodeStats{});  // empty search entries match nothing

  ParseLogLine("Zmodem download of Ymodem.zip", record, search, 1, mark);
  ParseLogLine("Read message 12", record, search, 1, mark);
  ParseLogLine("read message 13", record, search, 1, mark);  // case matters
  EXPECT_EQ(record.ProtocolUses[0], 1);
  EXPECT_EQ(record.ProtocolUses[1], 1);
  EXPECT_EQ(record.ActivityCount[0], 1);
  EXPECT_EQ(record.ActivityCount[1], 1);
  EXPECT_EQ(record.ActivityCount[4], 1);
  EXPECT_EQ(record.ProtocolCpsCount[0], 0);
  EXPECT_EQ(mark, '*');
}

}  // namespace
}  // namespace vornix::activity
