// The activity module over small BBS directories: node records, logs, the
// who-called list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/config_record.h"
#include "generator/activity/process_activity_logs.h"
#include "platform/io_error.h"
#include "tests/generator/activity/activity_fixture.h"

namespace vornix::activity {
namespace {

using testing::ActivityBbs;
using testing::Header;
using testing::kSeparator;
using testing::LogText;
using testing::RunOptions;
using testing::Stamp;

const std::string kJohnRow =
    "  *  14:05 John Smith               Springfield, IL            1   14400 ";
const std::string kJaneRow =
    "     15:00 Jane Doe                 Shelbyville                1    2400 ";

std::string DayLog() {
  return LogText({
      // Before the first separator: no call, however it looks.
      Header("09:00", "Not A Call", "Town", "14400", "12/21/26"),
      kSeparator,
      Header("14:05", "John Smith", "Springfield, IL", "14400", "12/21/26"),
      "New user added",
      "Zmodem download (CPS = 1650)",
      "Zmodem download (CPS = 1751)",
      "Read message 3",
      kSeparator,
      Header("15:00", "Jane Doe", "Shelbyville", "2400", "12/21/26"),
      "Ymodem upload (CPS = 7200)",
      "Ymodem upload (CPS = 230)",
      kSeparator,
      // A local logon: only its stamp counts.
      "15:30 Sysop [0] - Console at keyboard on 12/21/26",
      "New user added",
      "Zmodem download (CPS = 1650)",
      kSeparator,
  });
}

TEST(ProcessActivityTest, CountsNewCallsIntoTheRecordAndTheSecondRunChangesNothing) {
  ActivityBbs bbs;
  bbs.WriteConfig();
  bbs.WriteLog(1, DayLog());
  EXPECT_EQ(bbs.Run(), (std::vector<std::string>{"Processing Node 001"}));

  NodeStats want;
  want.SinceStamp = Stamp(2026, 12, 21, 14, 5);
  want.LastStamp = Stamp(2026, 12, 21, 15, 30);
  want.BaudCalls = {1, 1, 0, 0, 0};
  want.BaudCps = {230, 1700, 0, 0, 0};
  want.BaudCpsCount = {1, 2, 0, 0, 0};
  want.ProtocolUses = {2, 2, 0, 0, 0, 0, 0};
  want.ProtocolCps = {1700, 230, 0, 0, 0, 0, 0};
  want.ProtocolCpsCount = {2, 1, 0, 0, 0, 0, 0};
  want.ActivityCount[0] = 1;
  want.ActivityCount[1] = 2;
  EXPECT_EQ(bbs.Record(1), want);
  EXPECT_EQ(bbs.Record(2), NodeStats{});
  EXPECT_EQ(bbs.WhoCalledRows(), (std::vector<std::string>{kJohnRow, kJaneRow}));
  EXPECT_TRUE(bbs.dir.Exists("VRNIX001.BBS"));
  EXPECT_FALSE(bbs.dir.Exists("VRNIX000.BBS"));

  std::string before = bbs.ConfigBytes();
  bbs.Run();
  EXPECT_EQ(bbs.ConfigBytes(), before);
  EXPECT_TRUE(bbs.WhoCalledRows().empty());
}

TEST(ProcessActivityTest, OnlyCallsAfterTheStoredLastStampCount) {
  ActivityBbs bbs;
  NodeStats stored;
  stored.SinceStamp = Stamp(2026, 12, 1, 9, 0);
  stored.LastStamp = Stamp(2026, 12, 21, 14, 5);
  stored.BaudCalls[1] = 10;
  stored.BaudCps[1] = 1000;
  stored.BaudCpsCount[1] = 4;
  bbs.WriteConfig(255, {{1, stored}});
  bbs.WriteLog(1, LogText({
                      kSeparator,
                      Header("14:05", "Same Minute", "Town", "14400", "12/21/26"),
                      "Zmodem download (CPS = 9000)",
                      kSeparator,
                      Header("14:06", "Next Minute", "Town", "14400", "12/21/26"),
                      "Zmodem download (CPS = 2000)",
                      kSeparator,
                      // Out of time order: counted before, as far as the log can tell.
                      Header("14:00", "Earlier", "Town", "14400", "12/21/26"),
                      "Zmodem download (CPS = 9000)",
                      kSeparator,
                  }));
  bbs.Run();
  NodeStats got = bbs.Record(1);
  EXPECT_EQ(got.SinceStamp, stored.SinceStamp);
  EXPECT_EQ(got.LastStamp, Stamp(2026, 12, 21, 14, 6));
  EXPECT_EQ(got.BaudCalls[1], 11);
  EXPECT_EQ(got.BaudCpsCount[1], 5);
  EXPECT_EQ(got.BaudCps[1], (1000 * 4 + 2000) / 5);
  ASSERT_EQ(bbs.WhoCalledRows().size(), 1u);
  EXPECT_NE(bbs.WhoCalledRows()[0].find("Next Minute"), std::string::npos);
}

// A BBS clock set wrong wrote one call dated years ahead in the middle of the
// log: the calls after it still count, and it is counted once its date has
// come. So is any call dated after the run's clock, be it by a minute.
TEST(ProcessActivityTest, ACallDatedInTheFutureWaitsForItsDate) {
  ActivityBbs bbs;
  bbs.WriteConfig();
  const std::string log = LogText({
      kSeparator,
      Header("09:00", "Before", "Town", "14400", "12/21/26"),
      kSeparator,
      Header("10:00", "Clock Wrong", "Town", "2400", "06/01/30"),
      "Zmodem download (CPS = 1000)",
      kSeparator,
      Header("11:00", "After", "Town", "14400", "12/21/26"),
      kSeparator,
      // The run's clock is 12/22/26 08:00.
      Header("07:59", "Just Before", "Town", "14400", "12/22/26"),
      kSeparator,
      Header("08:00", "At The Clock", "Town", "14400", "12/22/26"),
      kSeparator,
      Header("08:01", "A Minute Ahead", "Town", "14400", "12/22/26"),
      kSeparator,
      Header("07:59", "Tomorrow", "Town", "14400", "12/23/26"),
      kSeparator,
  });
  bbs.WriteLog(1, log);
  EXPECT_EQ(bbs.Run({.trimDays = 5}),
            (std::vector<std::string>{"Processing Node 001",
                                      "Node 001: 3 calls dated in the future were left for later",
                                      "Trimming to 12/17/2026"}));
  NodeStats got = bbs.Record(1);
  EXPECT_EQ(got.LastStamp, Stamp(2026, 12, 22, 8, 0));
  EXPECT_EQ(got.BaudCalls, (std::array<int32_t, 5>{0, 4, 0, 0, 0}));
  EXPECT_EQ(bbs.WhoCalledRows().size(), 4u);
  // Trimming keeps them in the log.
  EXPECT_NE(bbs.dir.Read("Activity.001").find("Clock Wrong"), std::string::npos);
  EXPECT_NE(bbs.dir.Read("Activity.001").find("A Minute Ahead"), std::string::npos);
  EXPECT_NE(bbs.dir.Read("Activity.001").find("Tomorrow"), std::string::npos);

  // The next day the two calls are due; the call of 2030 waits on.
  EXPECT_EQ(bbs.Run({.now = {2026, 12, 23, 8, 0, 0}}),
            (std::vector<std::string>{"Processing Node 001",
                                      "Node 001: 1 call dated in the future was left for later"}));
  got = bbs.Record(1);
  EXPECT_EQ(got.LastStamp, Stamp(2026, 12, 23, 7, 59));
  EXPECT_EQ(got.BaudCalls, (std::array<int32_t, 5>{0, 6, 0, 0, 0}));
  ASSERT_EQ(bbs.WhoCalledRows().size(), 2u);
  EXPECT_NE(bbs.WhoCalledRows()[0].find("A Minute Ahead"), std::string::npos);
  EXPECT_NE(bbs.WhoCalledRows()[1].find("Tomorrow"), std::string::npos);

  // On its date it is counted like any new call.
  EXPECT_EQ(bbs.Run({.now = {2030, 6, 1, 12, 0, 0}}),
            (std::vector<std::string>{"Processing Node 001"}));
  got = bbs.Record(1);
  EXPECT_EQ(got.LastStamp, Stamp(2030, 6, 1, 10, 0));
  EXPECT_EQ(got.BaudCalls, (std::array<int32_t, 5>{1, 6, 0, 0, 0}));
  EXPECT_EQ(got.ProtocolUses[0], 1);
}

// From 1 January 2044 a stamp has its top bit set; it is still later than
// every stamp of 2043.
TEST(ProcessActivityTest, CallsOf2044AreNewAfterThoseOf2043) {
  ActivityBbs bbs;
  NodeStats stored;
  stored.SinceStamp = Stamp(2043, 6, 1, 9, 0);
  stored.LastStamp = Stamp(2043, 12, 31, 22, 0);
  bbs.WriteConfig(255, {{1, stored}});
  bbs.WriteLog(1, LogText({
                      kSeparator,
                      Header("22:00", "Counted Before", "Town", "14400", "12/31/43"),
                      kSeparator,
                      Header("23:30", "Old Year", "Town", "14400", "12/31/43"),
                      kSeparator,
                      Header("00:10", "New Year", "Town", "14400", "01/01/44"),
                      kSeparator,
                  }));
  bbs.Run({.now = {2044, 1, 1, 8, 0, 0}});
  NodeStats got = bbs.Record(1);
  EXPECT_EQ(got.SinceStamp, stored.SinceStamp);
  EXPECT_EQ(got.LastStamp, Stamp(2044, 1, 1, 0, 10));
  EXPECT_EQ(got.BaudCalls[1], 2);
  std::vector<std::string> rows = bbs.WhoCalledRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("Old Year"), std::string::npos);
  EXPECT_NE(rows[1].find("New Year"), std::string::npos);
}

TEST(ProcessActivityTest, BlockEdges) {
  const std::string body = LogText({
      kSeparator,
      Header("10:00", "Counted A", "Town", "14400", "12/21/26"),
      kSeparator,
      // Two separators in a row: the second is a header without "[", and the
      // call after it goes with it.
      kSeparator,
      Header("10:10", "Passed Over B", "Town", "14400", "12/21/26"),
      "Zmodem download (CPS = 100)",
      kSeparator,
      // A blank after the date: no stamp.
      Header("10:20", "Undated C", "Town", "14400", "12/21/26 "),
      "Read message 1",
      kSeparator,
      Header("10:30", "Counted D", "Town", "2400", "12/21/26"),
  });
  // The last line of the file is the call's only content line, ended or not,
  // or followed by a Ctrl-Z and bytes that do not belong to the text.
  const std::string last = "Zmodem download (CPS = 500)";
  for (const std::string& ending : {last + "\r\n", last, last + "\x1A" + "-\r\nRead message\r\n"}) {
    SCOPED_TRACE(ending);
    ActivityBbs bbs;
    bbs.WriteConfig();
    bbs.WriteLog(1, body + ending);
    bbs.Run();
    NodeStats got = bbs.Record(1);
    EXPECT_EQ(got.BaudCalls, (std::array<int32_t, 5>{1, 1, 0, 0, 0}));
    EXPECT_EQ(got.ProtocolUses[0], 1);
    EXPECT_EQ(got.ProtocolCps[0], 500);
    EXPECT_EQ(got.BaudCps[0], 500);
    EXPECT_EQ(got.ActivityCount[0], 0);
    EXPECT_EQ(got.ActivityCount[1], 1);
    EXPECT_EQ(got.LastStamp, Stamp(2026, 12, 21, 10, 30));
    std::vector<std::string> rows = bbs.WhoCalledRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("Counted A"), std::string::npos);
    EXPECT_NE(rows[1].find("Counted D"), std::string::npos);
  }
}

TEST(ProcessActivityTest, ARecordBeyondTheEndOfTheFileSkipsTheNode) {
  ActivityBbs bbs;
  // The file ends where node 3's record would begin.
  bbs.WriteConfig(2);
  for (int n : {2, 3})
    bbs.WriteLog(n, LogText({kSeparator, Header("10:00", "Caller", "Town", "2400", "12/21/26")}));
  std::string before = bbs.ConfigBytes();
  EXPECT_EQ(bbs.Run({.combined = true, .nodes = {2, 3}}),
            (std::vector<std::string>{"Processing Node 002", "Processing Node 003",
                                      "Critical Error.  Config file not set up correctly!"}));
  EXPECT_EQ(bbs.ConfigBytes().size(), before.size());
  EXPECT_EQ(bbs.Record(2).BaudCalls[0], 1);
  // Node 3's log was not read: one call listed, node 2's.
  std::vector<std::string> rows = bbs.WhoCalledRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("  2    2400"), std::string::npos);
  EXPECT_TRUE(bbs.dir.Exists("VRNIX002.BBS"));
  EXPECT_FALSE(bbs.dir.Exists("VRNIX003.BBS"));
  EXPECT_TRUE(bbs.dir.Exists("VRNIX000.BBS"));
}

TEST(ProcessActivityTest, APartRecordAtTheEndReadsAsZerosAndIsWrittenWhole) {
  ActivityBbs bbs;
  NodeStats stored;
  stored.BaudCalls[0] = 5;
  stored.ActivityCount[16] = 9;                   // lies beyond the end: reads as 0
  bbs.WriteConfig(3, {{3, stored}}, 4137 + 100);  // node 3 starts at byte 4137
  bbs.WriteLog(3, LogText({kSeparator, Header("10:00", "Caller", "Town", "2400", "12/21/26")}));
  EXPECT_EQ(bbs.Run({.nodes = {3}}), (std::vector<std::string>{"Processing Node 003"}));
  EXPECT_EQ(bbs.ConfigBytes().size(), 4137u + 220);
  NodeStats got = bbs.Record(3);
  EXPECT_EQ(got.BaudCalls[0], 6);
  EXPECT_EQ(got.ActivityCount[16], 0);
}

TEST(ProcessActivityTest, MissingLogsAndNoNodesTouchNoRecord) {
  ActivityBbs bbs;
  bbs.WriteConfig();
  std::string before = bbs.ConfigBytes();
  EXPECT_EQ(bbs.Run({.nodes = {4}}), (std::vector<std::string>{"Processing Node 004"}));
  EXPECT_TRUE(bbs.Run({.nodes = {}}).empty());
  EXPECT_EQ(bbs.ConfigBytes(), before);
  // The who-called bulletin is written all the same, with no calls.
  EXPECT_TRUE(bbs.dir.Exists("WHOYEST.BBS"));
  EXPECT_TRUE(bbs.WhoCalledRows().empty());
  EXPECT_NE(bbs.dir.Read("WHOYEST.BBS").find("There were   0 new users yesterday from   0 calls."),
            std::string::npos);

  ActivityBbs quiet;
  quiet.WriteConfig();
  quiet.Run({.whoCalled = false, .nodes = {1}});
  EXPECT_FALSE(quiet.dir.Exists("WHOYEST.BBS"));
}

TEST(ProcessActivityTest, HighNodesAndLogNamesInAnyCase) {
  ActivityBbs bbs;
  bbs.WriteConfig();
  std::string call = LogText({kSeparator, Header("10:00", "Caller", "Town", "14400", "12/21/26")});
  bbs.WriteLog(134, call, "activity.134");
  bbs.WriteLog(255, call, "ACTIVITY.255");
  bbs.Run({.nodes = {134, 255}});
  EXPECT_EQ(NodeStatsOffset(134), 32957);
  EXPECT_EQ(bbs.Record(134).BaudCalls[1], 1);
  EXPECT_EQ(bbs.Record(255).BaudCalls[1], 1);
  EXPECT_EQ(bbs.Record(133), NodeStats{});
  EXPECT_EQ(bbs.ConfigBytes().size(), 59577u + 220);
  // The same minute on two nodes: the higher node comes first.
  std::vector<std::string> rows = bbs.WhoCalledRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find(" 255   14400"), std::string::npos);
  EXPECT_NE(rows[1].find(" 134   14400"), std::string::npos);
}

TEST(ProcessActivityTest, WithoutScanTheRecordOnlyGivesItsStamps) {
  const std::string log = LogText({
      kSeparator,
      Header("14:05", "Seen Before", "Town", "14400", "12/21/26"),
      kSeparator,
      Header("14:06", "New Caller", "Town", "14400", "12/21/26"),
  });
  ActivityBbs bbs;
  NodeStats stored;
  stored.LastStamp = Stamp(2026, 12, 21, 14, 5);
  bbs.WriteConfig(255, {{1, stored}});
  bbs.WriteLog(1, log);
  std::string before = bbs.ConfigBytes();
  bbs.Run({.scan = false, .combined = true});
  EXPECT_EQ(bbs.ConfigBytes(), before);
  EXPECT_FALSE(bbs.dir.Exists("VRNIX001.BBS"));
  EXPECT_FALSE(bbs.dir.Exists("VRNIX000.BBS"));
  std::vector<std::string> rows = bbs.WhoCalledRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("New Caller"), std::string::npos);

  // No record for the node: every call is listed, and no error is shown.
  ActivityBbs shortConfig;
  shortConfig.WriteConfig(0);
  shortConfig.WriteLog(1, log);
  EXPECT_EQ(shortConfig.Run({.scan = false}), (std::vector<std::string>{"Processing Node 001"}));
  EXPECT_EQ(shortConfig.WhoCalledRows().size(), 2u);
}

TEST(ProcessActivityTest, TrimmingComesAfterTheLogIsReadAndNotForASkippedNode) {
  // Long after the calls: trimming to one day would drop them all.
  const DateTime later{2027, 6, 1, 8, 0, 0};
  ActivityBbs bbs;
  bbs.WriteConfig(2);
  std::string log = LogText({kSeparator, Header("10:00", "Caller", "Town", "2400", "12/21/26")});
  bbs.WriteLog(2, log);
  bbs.WriteLog(3, log);
  std::vector<std::string> info = bbs.Run({.trimDays = 1, .nodes = {2, 3}, .now = later});
  EXPECT_EQ(info, (std::vector<std::string>{"Processing Node 002", "Trimming to 05/31/2027",
                                            "Processing Node 003",
                                            "Critical Error.  Config file not set up correctly!"}));
  EXPECT_EQ(bbs.Record(2).BaudCalls[0], 1);
  EXPECT_EQ(bbs.WhoCalledRows().size(), 1u);
  EXPECT_NE(bbs.dir.Read("Activity.002"), log);
  EXPECT_EQ(bbs.dir.Read("Activity.003"), log);

  // Without scan the log is trimmed all the same.
  ActivityBbs noScan;
  noScan.WriteConfig();
  noScan.WriteLog(1, log);
  info = noScan.Run({.scan = false, .trimDays = 1, .now = later});
  EXPECT_EQ(info, (std::vector<std::string>{"Processing Node 001", "Trimming to 05/31/2027"}));
  EXPECT_NE(noScan.dir.Read("Activity.001"), log);
}

// The per-day averages count the days from the start of the history to the
// run's date, which the run driver reads once: the same BBS on two dates.
TEST(ProcessActivityTest, TheBulletinsCountDaysUpToTheRunsDate) {
  struct Case {
    DateTime now;
    const char* average;  // 201 calls at 2400 over the days since 1 December
  };
  const Case cases[] = {{{2026, 12, 22, 8, 0, 0}, "   9"}, {{2027, 2, 20, 8, 0, 0}, "   2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.average);
    ActivityBbs bbs;
    NodeStats stored;
    stored.SinceStamp = Stamp(2026, 12, 1, 0, 0);
    stored.LastStamp = Stamp(2026, 12, 1, 0, 0);
    stored.BaudCalls[0] = 200;
    bbs.WriteConfig(1, {{1, stored}});
    bbs.WriteLog(1, LogText({kSeparator, Header("10:00", "Caller", "Town", "2400", "12/21/26")}));
    bbs.Run({.combined = true, .now = c.now});
    // "History" 201, then "Avg", in the first baud row of both bulletins.
    const std::string cells = "    201@1F@\xB3@1E@" + std::string(c.average) + "@1F@\xBA";
    EXPECT_NE(bbs.dir.Read("VRNIX001.BBS").find(cells), std::string::npos);
    EXPECT_NE(bbs.dir.Read("VRNIX000.BBS").find(cells), std::string::npos);
  }
}

TEST(ProcessActivityTest, AConfigurationTooShortForTheSearchTablesStopsTheRun) {
  ActivityBbs bbs;
  bbs.WriteConfig(0, {}, 2497 + 100);
  try {
    bbs.Run();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kDiskRead);
  }
}

}  // namespace
}  // namespace vornix::activity
