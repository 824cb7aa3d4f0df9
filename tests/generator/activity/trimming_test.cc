// Log trimming as the sysop sees it: the cutoff date, which calls go and
// which stay, the backup, the names beside the log. The expected texts are
// those the trimming has always written.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_text.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity {
namespace {

// The host's files, for the trims that need no faults.
HostEnv host;

// Runs whole trims with TrimActivityLog on a log in a temporary directory and compares the log and
// the backup that remain. The fixture's Trim builds the request from the day set with Today: the
// day and the number of days give a cutoff date, and that date gives the stamp calls are compared
// with. Input and expected text both come from LogText, and ExpectNoOtherNames checks that no
// working file is left. The tests of dates and names call the helper functions directly and need
// no log.
const std::string kDashes(80, '-');
// Half as long as the line a trimmed log starts with, so expected texts can tell a rewritten
// separator from a copied one.
const std::string kSeparator(40, '-');

// Builds log text: lines end in CR LF.
struct LogText {
  std::string text;
  // Chains by returning the object; the CR LF is added here, so callers pass lines without one.
  LogText& Line(std::string_view line) {
    text += std::string(line) + "\r\n";
    return *this;
  }
  // A call: separator, header (time first, date MM/DD/YY last), content lines.
  LogText& Call(std::string_view time, std::string_view date, std::string_view who,
                std::initializer_list<std::string_view> content = {"Logoff"}) {
    Line(kSeparator);
    Line(Header(time, date, who));
    for (std::string_view c : content) Line(c);
    return *this;
  }
  // Dating a call relies on the two ends of this line only, the five characters of the time and
  // the eight of the date. The text between them is free.
  static std::string Header(std::string_view time, std::string_view date, std::string_view who) {
    return std::string(time) + " " + std::string(who) + " [2] Springfield at 14400 on " +
           std::string(date);
  }
};

class TrimLogTest : public ::testing::Test {
 protected:
  void Today(int year, int month, int day) { today_ = {year, month, day}; }
  void Trim(int days, bool backup) {
    TrimRequest request;
    request.files = TrimFilesFor(dir_ / "ACTIVITY.001");
    request.cutoff = CutoffStamp(CutoffDate(today_, days));
    request.backup = backup;
    TrimOptions options;
    options.settle = std::chrono::milliseconds(1);
    EXPECT_EQ(TrimActivityLog(host, request, options).outcome, TrimOutcome::kTrimmed);
  }
  std::string Log() const { return dir_.Read("ACTIVITY.001"); }
  bool Has(std::string_view name) const { return dir_.Exists(name); }
  // Only the log, and the backup when there is one.
  void ExpectNoOtherNames() const {
    for (const char* name : {"ACTIVVRN.001", "ACTIVVRO.001", "ACTIVVRJ.001", "ACTIVITY.TMP"}) {
      EXPECT_FALSE(Has(name)) << name;
    }
  }

  testing::TempDir dir_;
  CalendarDate today_;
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

// Belongs to the three calls that tests append to MayLog and has to change with them. Only the
// first call loses its own separator to the line of 80 dashes.
LogText MayLogKeptPart() {
  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("00:01", "05/05/92", "First Kept")).Line("Logoff");
  kept.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  kept.Call("07:00", "05/06/92", "Morning Caller");
  return kept;
}

TEST_F(TrimLogTest, KeepsTheCallsOfTheLastDays) {
  LogText log = MayLog();
  // The earliest time a header can show that is past the cutoff of 00:00:10.
  log.Call("00:01", "05/05/92", "First Kept");
  log.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  log.Call("07:00", "05/06/92", "Morning Caller");
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);

  EXPECT_EQ(Log(), MayLogKeptPart().text);
  EXPECT_FALSE(Has("ACTIVVRX.001"));
  ExpectNoOtherNames();
}

TEST(CutoffTest, CutoffDateCountsBackOverMonthsAndYears) {
  struct Case {
    int year, month, day, days;
    const char* cutoff;
  };
  // Seven days back from 3 January 1993 crosses the year: three days lead to 31 December and four
  // more to the 27th. One day back from 1 March 2000 finds the leap day. In the last row 255 days
  // reach behind 1980, and the date stops at 01/01/1980.
  const Case cases[] = {
      {1992, 5, 6, 1, "05/05/1992"},     {1992, 3, 3, 7, "02/25/1992"},
      {1993, 3, 3, 7, "02/24/1993"},     {2000, 3, 1, 1, "02/29/2000"},
      {2100, 3, 3, 7, "02/24/2100"},     {1993, 1, 3, 7, "12/27/1992"},
      {2026, 12, 22, 255, "04/11/2026"}, {1980, 1, 5, 255, "01/01/1980"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutoff);
    EXPECT_EQ(DateText(CutoffDate({c.year, c.month, c.day}, c.days)), c.cutoff);
  }
  // 00:00:10 on the cutoff date: no call stamp (whole minutes) equals it.
  EXPECT_EQ(CutoffStamp({1992, 5, 5}), PackStamp(DateTime{1992, 5, 5, 0, 0, 10}));
}

// Years have two digits in the log, and 43, 44 and 99 must come out in that order. The cutoff
// falls between the first two calls, so a wrong order would drop the calls that should stay.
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
  // today_ still holds the day of the run, so this shows the cutoff the trim above worked with.
  EXPECT_EQ(DateText(CutoffDate(today_, 1)), "12/31/2043");
}

TEST(DayNumberTest, CountsFromTheFirstOf1980) {
  EXPECT_EQ(DayNumber({1980, 1, 1}), 1);
  EXPECT_EQ(DayNumber({1980, 12, 31}), 366);
  EXPECT_EQ(DayNumber({1981, 1, 1}), 367);
  EXPECT_EQ(DateOfDay(1), (CalendarDate{1980, 1, 1}));
  // The day before the first is held at the first, which is also where a cutoff counted back too
  // far ends.
  EXPECT_EQ(DateOfDay(0), (CalendarDate{1980, 1, 1}));
  EXPECT_EQ(DateOfDay(366), (CalendarDate{1980, 12, 31}));
  // 2100 is no leap year: 1 March follows 28 February.
  EXPECT_EQ(DayNumber({2100, 3, 1}) - DayNumber({2100, 2, 28}), 1);
  // Two days apart, because 2000 has a 29 February; together with the check of 2100 this covers
  // both century rules.
  EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
  // Goes from date to number and back, so an error in one direction shows unless the other has the
  // same one.
  for (const CalendarDate& date :
       {CalendarDate{1992, 2, 29}, CalendarDate{1999, 12, 31}, CalendarDate{2000, 2, 29},
        CalendarDate{2100, 3, 1}, CalendarDate{2107, 6, 15}}) {
    SCOPED_TRACE(DateText(date));
    EXPECT_EQ(DateOfDay(DayNumber(date)), date);
  }
  EXPECT_EQ(DateText({1992, 5, 6}), "05/06/1992");
  EXPECT_EQ(DateText({992, 12, 31}), "12/31/0992");
}

// The names beside the log are per node: the characters at positions L-6 to
// L-4 of the entry name (L its length) replaced, as for the backup.
TEST(TrimNamesTest, ReplaceFixedPositions) {
  struct Case {
    const char* log;
    const char* backup;
    const char* newText;
    const char* oldLog;
    const char* note;
  };
  // ACTIVITY.001 has 12 characters, so positions 6 to 8, counted from 1, are replaced: ITY becomes
  // VRX, VRN, VRO or VRJ. The extension stays, which keeps the names of node 001 apart from those
  // of node 017.
  const Case cases[] = {
      {"C:\\BBS\\ACTIVITY.001", "ACTIVVRX.001", "ACTIVVRN.001", "ACTIVVRO.001", "ACTIVVRJ.001"},
      {"/bbs/Activity.017", "ActivVRX.017", "ActivVRN.017", "ActivVRO.017", "ActivVRJ.017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const TrimFiles files = TrimFilesFor(c.log);
    // The log keeps its full path, while the other four are bare entry names without a directory.
    EXPECT_EQ(files.log, c.log);
    EXPECT_EQ(files.backup, c.backup);
    EXPECT_EQ(files.newText, c.newText);
    EXPECT_EQ(files.oldLog, c.oldLog);
    EXPECT_EQ(files.note, c.note);
  }
}

TEST_F(TrimLogTest, AllCallsNewer) {
  LogText log;
  log.Line("header of the log");
  log.Call("09:00", "05/05/92", "One", {"Read mail"});
  log.Call("10:00", "05/06/92", "Two", {});
  log.Line("-----");  // a short separator stays as it is
  log.Line(LogText::Header("11:00", "05/06/92", "Three"));
  log.text += "last line without a line end";
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(3, false);

  LogText kept;
  kept.Line(kDashes).Line(LogText::Header("09:00", "05/05/92", "One")).Line("Read mail");
  kept.Call("10:00", "05/06/92", "Two", {});
  kept.Line("-----").Line(LogText::Header("11:00", "05/06/92", "Three"));
  // The BBS may still be writing the last line: it goes over as it is.
  kept.text += "last line without a line end";
  EXPECT_EQ(Log(), kept.text);
}

TEST_F(TrimLogTest, AllCallsOlderLeavesAnEmptyLog) {
  // The last text ends in a separator without a header, which must not count as a call to keep.
  for (const std::string& text : {MayLog().text, std::string("no separator at all\r\n"),
                                  std::string(), MayLog().Line(kSeparator).text}) {
    // Each pass needs its own log, since the one before has left the file empty.
    dir_.Write("ACTIVITY.001", text);
    Today(1992, 5, 6);
    Trim(1, false);
    EXPECT_EQ(Log(), "");
  }
}

// Calls are not sorted or filtered one by one. Once a call is kept, everything behind it stays,
// even a call older than the cutoff.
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
  // One character too many at the end moves the date out of the last eight characters.
  log.Call("10:00", "05/06/92 ", "Date then a blank");
  log.Call("xx:00", "05/06/92", "No hour");
  // A separator right after a separator is read as a header. The true header then comes one line
  // too late to be dated, and its call is dropped.
  log.Line(kSeparator).Line(kSeparator).Line(LogText::Header("10:00", "05/06/92", "Swallowed"));
  log.Call("11:00", "05/06/92", "Kept");
  // The same blank as in the first call, but behind a kept call, where dates no longer matter.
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
  const std::string longContent = "Downloaded " + std::string(300, 'f') + " (CPS = 1650)";
  // The date of a header longer than 127 characters lies behind the cut, so its
  // call cannot be dated (as when the log is read) and goes...
  const std::string longHeader =
      LogText::Header("10:00", "05/06/92", "Long " + std::string(150, 'n'));
  LogText log;
  log.Line(kSeparator).Line(longHeader).Line("Logoff");
  // The first call that can be dated. Its long content line must come through in one piece.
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
  // The old backup must go too: without a backup, no copy of dropped calls may stay beside the
  // log.
  dir_.Write("ACTIVVRX.001", "an older backup\r\n");
  LogText log = MayLog();
  log.Call("00:01", "05/05/92", "First Kept");
  log.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  log.Call("07:00", "05/06/92", "Morning Caller");
  dir_.Write("ACTIVITY.001", log.text);
  Today(1992, 5, 6);
  Trim(1, false);
  EXPECT_EQ(Log(), MayLogKeptPart().text);
  EXPECT_FALSE(Has("ACTIVVRX.001"));
  ExpectNoOtherNames();
}

TEST_F(TrimLogTest, BackupKeepsTheLatestUntrimmedLog) {
  LogText day1;
  day1.Call("10:00", "05/04/92", "Two days ago").Call("10:00", "05/05/92", "Yesterday");
  dir_.Write("ACTIVITY.001", day1.text);
  Today(1992, 5, 6);
  Trim(1, true);
  // Byte for byte the log before the trim, including the call that was dropped from it.
  EXPECT_EQ(dir_.Read("ACTIVVRX.001"), day1.text);
  const std::string trimmed1 = Log();
  EXPECT_EQ(trimmed1, LogText()
                          .Line(kDashes)
                          .Line(LogText::Header("10:00", "05/05/92", "Yesterday"))
                          .Line("Logoff")
                          .text);

  // The BBS appends the next day's calls; the second trimming replaces the backup.
  LogText day2{trimmed1};
  // Appended to the trimmed text as it stands, so this also shows that a trimmed log can be added
  // to and trimmed again.
  day2.Call("10:00", "05/06/92", "Today");
  dir_.Write("ACTIVITY.001", day2.text);
  // One day later the cutoff is 05/06/1992, and the call that was kept before now goes.
  Today(1992, 5, 7);
  Trim(1, true);
  // The backup of the first run is replaced, so the call of 05/04/92 is now in neither file.
  EXPECT_EQ(dir_.Read("ACTIVVRX.001"), day2.text);
  EXPECT_EQ(Log(), LogText()
                       .Line(kDashes)
                       .Line(LogText::Header("10:00", "05/06/92", "Today"))
                       .Line("Logoff")
                       .text);
  ExpectNoOtherNames();
}

}  // namespace
}  // namespace vornix::activity
