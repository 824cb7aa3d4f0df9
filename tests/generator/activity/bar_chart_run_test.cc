// The bar chart in the activity module's run: gathered while the logs are
// read, over the calls the logs keep after trimming, all nodes together, and
// written only when asked for.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "generator/activity/bulletins/bar_chart_bulletin.h"
#include "generator/activity/scan/kept_calls_chart.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/line_sink.h"
#include "tests/generator/activity/activity_fixture.h"

namespace vornix::activity {
namespace {

using testing::ActivityBbs;
using testing::Header;
using testing::kSeparator;
using testing::LogText;
using testing::Stamp;

// The bulletin the module should have written for these call stamps.
// firstCovered: the first day the trimmed logs cover whole (0: every day).
std::string ChartOf(const DateTime& runDate, const std::vector<PackedStamp>& calls,
                    const CalendarDate& firstCovered = {0, 0, 0}) {
  CallChart chart = EmptyChart(runDate);
  for (PackedStamp call : calls) chart.Add(call);
  if (firstCovered.Year != 0) {
    CoverDaysBefore(chart, SerialDay(firstCovered.Year, firstCovered.Month, firstCovered.Day), {});
  }
  StringSink sink;
  WriteBarChartBulletin(chart, sink);
  std::string text;
  for (const std::string& line : sink.lines()) text += line + "\r\n";
  return text;
}

TEST(KeptCallsChartTest, LeavesOutWhatTrimmingDropsAndKeepsTheRest) {
  const DateTime runDate{2026, 12, 22, 8, 0, 0};
  const PackedStamp cutoff = CutoffStamp(CalendarDate{2026, 12, 15});
  struct Case {
    const char* what;
    PackedStamp cutoff;
    std::vector<PackedStamp> headers;
    int64_t calls;
  };
  const Case cases[] = {
      {"no trimming: every datable header",
       0,
       {Stamp(2026, 12, 1, 10, 0), 0, Stamp(2026, 12, 20, 11, 0)},
       2},
      {"old calls before the first kept one go",
       cutoff,
       {Stamp(2026, 12, 14, 23, 59), 0, Stamp(2026, 12, 15, 0, 1), Stamp(2026, 12, 21, 9, 0)},
       2},
      // Trimming keeps everything from the first call that stays, an older
      // call after it included.
      {"an old call after a kept one stays",
       cutoff,
       {Stamp(2026, 12, 16, 9, 0), Stamp(2026, 12, 2, 9, 0), 0},
       2},
      {"a call at 00:00 on the cutoff date is old", cutoff, {Stamp(2026, 12, 15, 0, 0)}, 0},
      // From 2044 on a stamp has its top bit set: still after a 2043 cutoff.
      {"a call of 2044 after a cutoff in 2043",
       CutoffStamp(CalendarDate{2043, 12, 31}),
       {Stamp(2043, 12, 30, 9, 0), Stamp(2044, 1, 1, 0, 5)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeptCallsChart chart(runDate, c.cutoff);
    for (PackedStamp header : c.headers) chart.Header(header);
    EXPECT_EQ(chart.chart().Calls, c.calls);
  }
}

// Two nodes, one call of node 1 older than the trimming keeps and one that an
// earlier run counted already: every call the logs keep is drawn, new or not.
TEST(BarChartRunTest, DrawsTheCallsTheLogsKeepAfterTrimming) {
  ActivityBbs bbs;
  NodeStats stored;
  stored.SinceStamp = stored.LastStamp = Stamp(2026, 12, 20, 9, 30);
  bbs.WriteConfig(2, {{1, stored}});
  bbs.WriteLog(1, LogText({
                      "Lines before the first separator belong to no call",
                      kSeparator,
                      Header("23:10", "Too Old", "Town", "2400", "12/10/26"),
                      kSeparator,
                      Header("09:30", "Counted Before", "Town", "2400", "12/20/26"),
                      kSeparator,
                      "21:45 Sysop [0] - Console at keyboard on 12/21/26",
                      kSeparator,
                      Header("10:05", "Undated", "Town", "2400", "12/21/2026"),
                      kSeparator,
                      // A header without "[" still dates a call the log holds.
                      "10:15 Someone - Town at 14400 bps on 12/21/26",
                  }));
  bbs.WriteLog(2,
               LogText({kSeparator, Header("10:40", "Other Node", "Town", "14400", "12/22/26")}));

  bbs.Run({.barChart = true, .trimDays = 7, .nodes = {1, 2}});
  EXPECT_EQ(bbs.dir.Read("BARCHART.BBS"),
            ChartOf(testing::kTestNow,
                    {Stamp(2026, 12, 20, 9, 30), Stamp(2026, 12, 21, 21, 45),
                     Stamp(2026, 12, 21, 10, 15), Stamp(2026, 12, 22, 10, 40)},
                    // Trimming to 7 days on 12/22 keeps 12/15 from 00:01 on: whole days
                    // from 12/16; the days before it show as days without data.
                    CalendarDate{2026, 12, 16}));
  // The trimming itself dropped the old call.
  EXPECT_EQ(bbs.dir.Read("Activity.001").find("Too Old"), std::string::npos);

  // Without trimming the old call is drawn too, and nothing else changes.
  ActivityBbs untrimmed;
  untrimmed.WriteConfig(1);
  untrimmed.WriteLog(1, LogText({kSeparator, Header("23:10", "Old", "Town", "2400", "12/10/26"),
                                 kSeparator, Header("10:05", "New", "Town", "2400", "12/21/26")}));
  untrimmed.Run({.scan = false, .whoCalled = false, .barChart = true});
  EXPECT_EQ(untrimmed.dir.Read("BARCHART.BBS"),
            ChartOf(testing::kTestNow, {Stamp(2026, 12, 10, 23, 10), Stamp(2026, 12, 21, 10, 5)}));
}

TEST(BarChartRunTest, NoCallsNoLogsAndTheFlagOff) {
  // No log found at all: the chart says so.
  ActivityBbs none;
  none.WriteConfig(1);
  none.Run({.barChart = true, .nodes = {1, 2}});
  EXPECT_EQ(none.dir.Read("BARCHART.BBS"), ChartOf(testing::kTestNow, {}));
  EXPECT_NE(none.dir.Read("BARCHART.BBS").find("no calls in the logs"), std::string::npos);

  // The flag off: no bar chart, and an old one stays as it was.
  ActivityBbs off;
  off.WriteConfig(1);
  off.WriteLog(1, LogText({kSeparator, Header("10:05", "Caller", "Town", "2400", "12/21/26")}));
  off.dir.Write("BARCHART.BBS", "yesterday's chart\r\n");
  off.Run();
  EXPECT_EQ(off.dir.Read("BARCHART.BBS"), "yesterday's chart\r\n");
}

// The days the trimmed logs no longer hold: from the history where it holds
// them, else marked; one more line says which came from where.
TEST(BarChartHistoryTest, DaysOutsideTheLogsComeFromTheHistoryOrShowAsNoData) {
  const DateTime run{2026, 12, 22, 8, 0, 0};
  const int64_t today = SerialDay(2026, 12, 22);
  struct Case {
    int64_t firstCovered;
    std::map<int64_t, int64_t> stored;
    std::string line;  // the sources line; empty: none
  };
  const std::vector<Case> cases = {
      {today - 13, {}, ""},  // the logs hold every day of the chart
      {today - 12, {{today - 13, 4}}, " Logs: 12/10-12/22, history: 1 day 12/09"},
      {today - 2,
       {{today - 5, 1}, {today - 7, 2}},
       " Logs: 12/20-12/22, history: 2 days 12/15-12/17, n/a: no data"},
      {today + 1, {}, " Logs: none, n/a: no data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CallChart chart = EmptyChart(run);
    chart.Add(Stamp(2026, 12, 9, 10, 0));  // a call the logs still hold of a day not whole
    chart.Add(Stamp(2026, 12, 22, 7, 0));
    CoverDaysBefore(chart, c.firstCovered, c.stored);
    for (int d = 0; d < kChartDays; ++d) {
      const int64_t serial = today - (kChartDays - 1) + d;
      const auto kept = c.stored.find(serial);
      const CallChart::Source want = serial >= c.firstCovered ? CallChart::Source::kLogs
                                     : kept != c.stored.end() ? CallChart::Source::kHistory
                                                              : CallChart::Source::kNoData;
      EXPECT_EQ(chart.DaySource[size_t(d)], want) << d;
      if (want == CallChart::Source::kHistory) {
        EXPECT_EQ(chart.PerDay[size_t(d)], kept->second);
      }
      if (want == CallChart::Source::kNoData) {
        EXPECT_EQ(chart.PerDay[size_t(d)], 0);
      }
    }
    StringSink sink;
    WriteBarChartBulletin(chart, sink);
    const std::vector<std::string> lines = sink.lines();
    if (c.line.empty()) {
      EXPECT_EQ(lines.size(), 23u);
      EXPECT_EQ(sink.text(), ChartOf(run, {Stamp(2026, 12, 9, 10, 0), Stamp(2026, 12, 22, 7, 0)}));
    } else {
      ASSERT_EQ(lines.size(), 24u);
      EXPECT_EQ(lines[20].substr(0, 10 + c.line.size()), " @1F@\xB3@1A@" + c.line);
    }
  }
}

}  // namespace
}  // namespace vornix::activity
