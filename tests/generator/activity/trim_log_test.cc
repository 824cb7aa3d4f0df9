// Log trimming: the cutoff date, which calls go and which stay, the backup,
// and that a failure at any step leaves the log's text under a known name.
#include "generator/activity/trim_log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "platform/io_error.h"
#include "platform/screen.h"
#include "tests/support/screen_observer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix::activity {
namespace {

// Runs TrimLog on real files in a temporary directory and compares the bytes left behind with
// expected text built by LogText. A test writes ACTIVITY.001, sets the run's day with Today, calls
// Trim, and then reads the log, the file ACTIVVRX.001 and the lines the screen handed to info_.
// Today has to come before Trim, because the cutoff is counted back from that day. The last test
// leaves the fixture's directory and environment aside and makes new ones for each failure it
// injects.
const std::string kDashes(80, '-');
// Logs are written with 40 dashes, while a trimmed log opens with 80. The two lengths show in a
// comparison that just the first kept separator is rewritten.
const std::string kSeparator(40, '-');

// Builds log text: lines end in CR LF.
struct LogText {
  std::string text;
  // Returns the object itself so that calls chain. It always adds the line end, so a test that
  // needs an unfinished last line appends to text directly.
  LogText& Line(std::string_view line) {
    text += std::string(line) + "\r\n";
    return *this;
  }
  // A call: separator, header (time first, date MM/DD/YY last), content lines.
  LogText& Call(std::string_view time, std::string_view date, std::string_view who,
                std::initializer_list<std::string_view> content = {"Logoff"}) {
    // The separator has to stand directly before the header, since the line after a separator is
    // the one read for time and date.
    Line(kSeparator);
    Line(Header(time, date, who));
    for (std::string_view c : content) Line(c);
    return *this;
  }
  // Gives, for example, "00:01 First Kept [2] Springfield at 14400 on 05/05/92". The time must be
  // the first five characters and the date the last eight; one blank after the date is enough to
  // make the call undatable.
  static std::string Header(std::string_view time, std::string_view date, std::string_view who) {
    return std::string(time) + " " + std::string(who) + " [2] Springfield at 14400 on " +
           std::string(date);
  }
};

using testing::InfoLines;

// GoogleTest builds a new fixture for each test, so files, screen lines and the day do not carry
// over between tests. They do carry over between the passes of a loop inside one test.
class TrimLogTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_.SetObserver(&info_); }

  void Today(int year, int month, int day) { today_ = {year, month, day}; }
  // Counts back from today_: one day on 6 May 1992 gives the cutoff 05/05/1992. A failing step
  // throws IoError, which ends the test as failed.
  void Trim(int days, bool backup) {
    TrimLog(env_, dir_ / "ACTIVITY.001", days, backup, today_, screen_);
  }
  std::string Log() const { return dir_.Read("ACTIVITY.001"); }
  bool Has(std::string_view name) const { return dir_.Exists(name); }

  testing::TempDir dir_;
  testing::TestEnv env_;
  CalendarDate today_;
  Screen screen_;
  InfoLines info_;
};

// A log of calls around the cutoff of 05/05/1992 (one day kept on 6 May 1992).
LogText MayLog() {
  LogText log;
  log.Line("Log started by the BBS").Line("");
  log.Call("10:00", "04/30/92", "Old Caller");
  log.Call("23:59", "05/04/92", "Late Caller", {"Downloaded FILE.ZIP", "(CPS = 1650)"});
  log.Call("00:00", "05/05/92", "Midnight Caller");
  return log;
}

// What is left of MayLog once the tests have appended the calls of 00:01, 18:00 and 07:00; change
// those calls and this text together. The first call is put together with Line, not Call, because
// its separator becomes 80 dashes.
LogText MayLogKeptPart() {
  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("00:01", "05/05/92", "First Kept")).Line("Logoff");
  kept.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  kept.Call("07:00", "05/06/92", "Morning Caller");
  return kept;
}

TEST_F(TrimLogTest, KeepsTheCallsOfTheLastDays) {
  LogText log = MayLog();
  // One minute after MayLog's midnight call, which is dropped. The pair pins the boundary to the
  // minute.
  log.Call("00:01", "05/05/92", "First Kept");
  log.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  log.Call("07:00", "05/06/92", "Morning Caller");
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);

  EXPECT_EQ(Log(), MayLogKeptPart().text);
  // Comparing the whole list also fails if the run shows a second line.
  EXPECT_EQ(info_.lines, std::vector<std::string>{"Trimming to 05/05/1992"});
  // Both names are used on the way, even without a backup, so their absence shows that the run
  // cleaned up after itself.
  EXPECT_FALSE(Has("ACTIVVRX.001"));
  EXPECT_FALSE(Has("ACTIVITY.TMP"));
}

TEST_F(TrimLogTest, CutoffDateCountsBackOverMonthsAndYears) {
  struct Case {
    int year, month, day, days;
    const char* cutoff;
  };
  // The 3 March rows differ only by the leap day: seven days back is 25 February in 1992, which
  // has a 29th, and 24 February in 1993 and 2100, which do not. 22 December 2026 is day 356 of its
  // year, and 356 - 255 = 101 is 11 April. The last row would fall before 1980 and is held at the
  // first day of that year.
  const Case cases[] = {
      {1992, 5, 6, 1, "05/05/1992"},     {1992, 3, 3, 7, "02/25/1992"},
      {1993, 3, 3, 7, "02/24/1993"},     {2000, 3, 1, 1, "02/29/2000"},
      {2100, 3, 3, 7, "02/24/2100"},     {1993, 1, 3, 7, "12/27/1992"},
      {2026, 12, 22, 255, "04/11/2026"}, {1980, 1, 5, 255, "01/01/1980"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutoff);
    // Written anew in each pass, because the trim before it has replaced the log.
    dir_.Write("ACTIVITY.001", LogText().Call("12:00", "01/01/80", "Someone").text);
    // The observer keeps adding to the same list, so without this the second pass would find two
    // lines.
    info_.lines.clear();
    Today(c.year, c.month, c.day);
    Trim(c.days, false);
    EXPECT_EQ(info_.lines, std::vector<std::string>{std::string("Trimming to ") + c.cutoff});
  }
}

// In a packed stamp the year counts from 1980, so 2044 is 64 and sets the top bit. Compared as
// signed numbers, the calls of 2044 and 2099 would come before the cutoff of 12/31/2043 and the
// log would end up empty.
TEST_F(TrimLogTest, CallsOf2044AndLaterAreNotOlderThanThoseOf2043) {
  LogText log;
  log.Call("12:00", "12/30/43", "December Caller");
  log.Call("00:05", "01/01/44", "New Year Caller");
  log.Call("09:00", "03/01/99", "Far Future Caller");
  dir_.Write("ACTIVITY.001", log.text);
  Today(2044, 1, 1);
  Trim(1, false);

  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("00:05", "01/01/44", "New Year Caller")).Line("Logoff");
  kept.Call("09:00", "03/01/99", "Far Future Caller");
  EXPECT_EQ(Log(), kept.text);
  EXPECT_EQ(info_.lines, std::vector<std::string>{"Trimming to 12/31/2043"});
}

TEST(DayNumberTest, CountsFromTheFirstOf1980) {
  EXPECT_EQ(DayNumber({1980, 1, 1}), 1);
  EXPECT_EQ(DayNumber({1980, 12, 31}), 366);
  EXPECT_EQ(DayNumber({1981, 1, 1}), 367);
  EXPECT_EQ(DateOfDay(1), (CalendarDate{1980, 1, 1}));
  // Day 0 gives the same date as day 1, so turning a number into a date and back is exact only
  // from day 1 on.
  EXPECT_EQ(DateOfDay(0), (CalendarDate{1980, 1, 1}));
  EXPECT_EQ(DateOfDay(366), (CalendarDate{1980, 12, 31}));
  // 2100 is no leap year: 1 March follows 28 February.
  EXPECT_EQ(DayNumber({2100, 3, 1}) - DayNumber({2100, 2, 28}), 1);
  // 2000 is a leap year although it ends a century, so 29 February lies between the two dates.
  EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
  // The dates sit where a leap rule tends to slip: leap days, a year's end, the day after the
  // missing leap day of 2100, and 2107, the last year that seven bits counted from 1980 can hold.
  for (const CalendarDate& date :
       {CalendarDate{1992, 2, 29}, CalendarDate{1999, 12, 31}, CalendarDate{2000, 2, 29},
        CalendarDate{2100, 3, 1}, CalendarDate{2107, 6, 15}}) {
    SCOPED_TRACE(DateText(date));
    EXPECT_EQ(DateOfDay(DayNumber(date)), date);
  }
  EXPECT_EQ(DateText({1992, 5, 6}), "05/06/1992");
  // A year below 1000 is padded to four digits, so the text keeps its width.
  EXPECT_EQ(DateText({992, 12, 31}), "12/31/0992");
}

TEST(TrimNamesTest, ReplaceFixedPositions) {
  // In the 12 characters of ACTIVITY.001, the three before the dot become VRX and the node's
  // extension stays. The swap name works the other way round: the stem stays and the extension
  // becomes TMP. Letter case and either kind of path separator are left as given.
  EXPECT_EQ(TrimName("C:\\BBS\\ACTIVITY.001"), "C:\\BBS\\ACTIVVRX.001");
  EXPECT_EQ(SwapName("C:\\BBS\\ACTIVITY.001"), "C:\\BBS\\ACTIVITY.TMP");
  EXPECT_EQ(TrimName("/bbs/Activity.017"), "/bbs/ActivVRX.017");
  EXPECT_EQ(SwapName("/bbs/Activity.017"), "/bbs/Activity.TMP");
}

TEST_F(TrimLogTest, AllCallsNewer) {
  LogText log;
  // Dropped although no call is old, because the kept text starts at a call and not at the top of
  // the log.
  log.Line("header of the log");
  log.Call("09:00", "05/05/92", "One", {"Read mail"});
  // A call without content: the next line after its header is already a separator or another line.
  log.Call("10:00", "05/06/92", "Two", {});
  log.Line("-----");  // a short separator stays as it is
  log.Line(LogText::Header("11:00", "05/06/92", "Three"));
  // Added without Line so that it has no CR LF; the expected text below has one, since the trim
  // finishes the last line.
  log.text += "last line without a line end";
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  // Three days back from 6 May is 05/03/1992, before the earliest call.
  Trim(3, false);

  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("09:00", "05/05/92", "One")).Line("Read mail");
  kept.Call("10:00", "05/06/92", "Two", {});
  kept.Line("-----").Line(LogText::Header("11:00", "05/06/92", "Three"));
  kept.Line("last line without a line end");
  EXPECT_EQ(Log(), kept.text);
}

TEST_F(TrimLogTest, AllCallsOlderLeavesAnEmptyLog) {
  // Four ways to have nothing to keep: only old calls, text without a separator, an empty file,
  // and a log that ends in a separator with no header after it to date.
  for (const std::string& text : {MayLog().text, std::string("no separator at all\r\n"),
                                  std::string(), MayLog().Line(kSeparator).text}) {
    dir_.Write("ACTIVITY.001", text);
    Today(1992, 5, 6);
    Trim(1, false);
    EXPECT_EQ(Log(), "");
  }
}

// The search ends at the first call that is new enough, and what follows is copied without looking
// at dates. That is why the March call behind the May one stays while the April call before it
// goes.
TEST_F(TrimLogTest, CallsOutOfOrderStayAfterTheFirstKeptCall) {
  LogText log;
  log.Call("10:00", "04/01/92", "Old");
  log.Call("10:00", "05/06/92", "New");
  log.Call("10:00", "03/01/92", "Older still");
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);
  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("10:00", "05/06/92", "New")).Line("Logoff");
  kept.Call("10:00", "03/01/92", "Older still");
  EXPECT_EQ(Log(), kept.text);
}

TEST_F(TrimLogTest, UnreadableHeaderDateCountsAsOld) {
  LogText log;
  // With the blank, the last eight characters are "5/06/92 ", which is no date.
  log.Call("10:00", "05/06/92 ", "Date then a blank");
  log.Call("xx:00", "05/06/92", "No hour");
  // The second separator is taken as the header of the first. It has no date, so the real header
  // after it counts as content and its call goes, new as it is.
  log.Line(kSeparator).Line(kSeparator).Line(LogText::Header("10:00", "05/06/92", "Swallowed"));
  log.Call("11:00", "05/06/92", "Kept");
  log.Call("12:00", "05/06/92 ", "After the first kept call");
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);
  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("11:00", "05/06/92", "Kept")).Line("Logoff");
  kept.Call("12:00", "05/06/92 ", "After the first kept call");
  EXPECT_EQ(Log(), kept.text);
}

TEST_F(TrimLogTest, LongLinesAreCarriedOverWhole) {
  // 324 characters, well past the 127 a header is dated from, so that limit must not reach the
  // copying of lines.
  const std::string longContent = "Downloaded " + std::string(300, 'f') + " (CPS = 1650)";
  // The date of a header longer than 127 characters lies behind the cut, so its
  // call cannot be dated (as when the log is read) and goes...
  const std::string longHeader =
      LogText::Header("10:00", "05/06/92", "Long " + std::string(150, 'n'));
  LogText log;
  log.Line(kSeparator).Line(longHeader).Line("Logoff");
  log.Call("10:00", "05/06/92", "Kept", {longContent});
  // ...but once calls are kept, it stays whole like every other line.
  log.Line(kSeparator).Line(longHeader).Line(longContent);
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);
  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("10:00", "05/06/92", "Kept")).Line(longContent);
  kept.Line(kSeparator).Line(longHeader).Line(longContent);
  EXPECT_EQ(Log(), kept.text);
}

TEST_F(TrimLogTest, WithoutBackupAnOldBackupGoes) {
  // Leftovers under both names the run needs for itself. It has to get past them and still leave
  // neither behind.
  dir_.Write("ACTIVVRX.001", "an older backup\r\n");
  dir_.Write("ACTIVITY.TMP", "left over from a stop\r\n");
  LogText log = MayLog();
  log.Call("00:01", "05/05/92", "First Kept");
  log.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  log.Call("07:00", "05/06/92", "Morning Caller");
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);
  EXPECT_EQ(Log(), MayLogKeptPart().text);
  EXPECT_FALSE(Has("ACTIVVRX.001"));
  EXPECT_FALSE(Has("ACTIVITY.TMP"));
}

TEST_F(TrimLogTest, BackupKeepsTheLatestUntrimmedLog) {
  LogText day1;
  day1.Call("10:00", "05/04/92", "Two days ago").Call("10:00", "05/05/92", "Yesterday");
  dir_.Write("ACTIVITY.001", day1.text);
  Today(1992, 5, 6);
  Trim(1, true);
  EXPECT_EQ(dir_.Read("ACTIVVRX.001"), day1.text);
  const std::string trimmed1 = Log();
  EXPECT_EQ(trimmed1, LogText()
                          .Line(kDashes)
                          .Line(LogText::Header("10:00", "05/05/92", "Yesterday"))
                          .Line("Logoff")
                          .text);

  // The BBS appends the next day's calls; the second trimming replaces the backup.
  LogText day2{trimmed1};
  // Begins with the 80 dashes of the first run, so the second run works on the output of an
  // earlier one.
  day2.Call("10:00", "05/06/92", "Today");
  dir_.Write("ACTIVITY.001", day2.text);
  // The cutoff moves on to 05/06/1992, so the call kept yesterday is now old.
  Today(1992, 5, 7);
  Trim(1, true);
  // There is one backup, and it holds the log as it was just before the latest trim, not the text
  // of day1.
  EXPECT_EQ(dir_.Read("ACTIVVRX.001"), day2.text);
  EXPECT_EQ(Log(), LogText()
                       .Line(kDashes)
                       .Line(LogText::Header("10:00", "05/06/92", "Today"))
                       .Line("Logoff")
                       .text);
  EXPECT_FALSE(Has("ACTIVITY.TMP"));
}

// A failure injected at each step: the run stops with the I/O error, and the
// log's text is still there under the names the steps use.
TEST_F(TrimLogTest, FailureAtAnyStepLosesNothing) {
  enum Holds { kAbsent, kUntrimmed, kTrimmed, kAnything };
  struct Case {
    const char* step;
    FileOp op;
    int nth;
    const char* pathContains;
    bool backup;
    // What each name must hold after the failed run: ACTIVITY.001, ACTIVVRX.001 and ACTIVITY.TMP,
    // in this order.
    Holds log, trim, swap;
  };
  // The rows follow the run: the trimmed text is written to ACTIVVRX.001 and renamed to
  // ACTIVITY.TMP, the log moves to ACTIVVRX.001, the swap file takes the log's name, and without a
  // backup ACTIVVRX.001 is erased. For a rename, pathContains is matched with the new name. In
  // each row the untrimmed text is whole under the log name or the trim name; a new row should
  // keep to that.
  const Case cases[] = {
      {"open the log", FileOp::kOpen, 1, "ACTIVITY.001", true, kUntrimmed, kAbsent, kAbsent},
      {"create the trim file", FileOp::kCreate, 1, "ACTIVVRX.001", true, kUntrimmed, kAbsent,
       kAbsent},
      {"read the log", FileOp::kRead, 1, "ACTIVITY.001", false, kUntrimmed, kAnything, kAbsent},
      {"write the trim file", FileOp::kWrite, 1, "ACTIVVRX.001", true, kUntrimmed, kAnything,
       kAbsent},
      {"close the trim file", FileOp::kClose, 1, "ACTIVVRX.001", false, kUntrimmed, kAnything,
       kAbsent},
      {"close the log", FileOp::kClose, 1, "ACTIVITY.001", true, kUntrimmed, kAnything, kAbsent},
      {"erase the old swap file", FileOp::kErase, 1, "ACTIVITY.TMP", true, kUntrimmed, kTrimmed,
       kAnything},
      {"rename to the swap name", FileOp::kRename, 1, "ACTIVITY.TMP", false, kUntrimmed, kTrimmed,
       kAbsent},
      {"rename the log to the backup", FileOp::kRename, 1, "ACTIVVRX.001", true, kUntrimmed,
       kAbsent, kTrimmed},
      {"move the log aside", FileOp::kRename, 1, "ACTIVVRX.001", false, kUntrimmed, kAbsent,
       kTrimmed},
      {"erase the untrimmed log", FileOp::kErase, 1, "ACTIVVRX.001", false, kTrimmed, kUntrimmed,
       kAbsent},
      {"rename to the log name, backup", FileOp::kRename, 1, "ACTIVITY.001", true, kAbsent,
       kUntrimmed, kTrimmed},
      // Without a backup the untrimmed log is erased only once the trimmed one is in place.
      {"rename to the log name", FileOp::kRename, 1, "ACTIVITY.001", false, kAbsent, kUntrimmed,
       kTrimmed},
  };
  LogText log = MayLog();
  log.Call("00:01", "05/05/92", "First Kept");
  log.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  log.Call("07:00", "05/06/92", "Morning Caller");
  const std::string untrimmed = log.text;
  const std::string trimmed = MayLogKeptPart().text;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // A directory for each case, as a stopped run leaves files that would change the next one.
    testing::TempDir dir;
    dir.Write("ACTIVITY.001", untrimmed);
    // Picks the one row that fails while erasing an old swap file, which needs such a file to be
    // there.
    if (c.op == FileOp::kErase && c.swap == kAnything) {
      dir.Write("ACTIVITY.TMP", "left over from an earlier stop\r\n");
    }
    testing::TestEnv env;
    env.InjectFault(c.op, c.nth, 29, c.pathContains);
    try {
      TrimLog(env, dir / "ACTIVITY.001", 1, c.backup, {1992, 5, 6}, screen_);
      // Reached when the fault was never met or its error was swallowed, for example after a step
      // was renamed or removed.
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      // The code is the one injected above, so a different I/O error does not pass for it.
      EXPECT_EQ(e.code(), 29);
    }
    // ASSERT_TRUE returns from this lambda only, so a missing file does not stop the checks of the
    // other names.
    auto expect = [&](std::string_view name, Holds holds) {
      SCOPED_TRACE(std::string(name));
      switch (holds) {
        case kAbsent:
          EXPECT_FALSE(dir.Exists(name));
          break;
        case kUntrimmed:
          ASSERT_TRUE(dir.Exists(name));
          EXPECT_EQ(dir.Read(name), untrimmed);
          break;
        case kTrimmed:
          ASSERT_TRUE(dir.Exists(name));
          EXPECT_EQ(dir.Read(name), trimmed);
          break;
        // Used where a half-written trim file or the leftover swap file may remain; neither is
        // needed to get the log back.
        case kAnything:
          break;
      }
    };
    expect("ACTIVITY.001", c.log);
    expect("ACTIVVRX.001", c.trim);
    expect("ACTIVITY.TMP", c.swap);
  }
}

}  // namespace
}  // namespace vornix::activity
