// Which calls a run counts: those later than the node record's last stamp as
// the run found it, in whatever order the log holds them, and no later than
// the run's clock; each call once over any number of runs, on one thread or
// with the logs read ahead, also one the BBS writes in two parts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/generator/activity/activity_fixture.h"

namespace vornix::activity {
namespace {

using testing::ActivityBbs;
using testing::Header;
using testing::kSeparator;
using testing::LogText;
using testing::RunOptions;
using testing::Stamp;

struct Call {
  std::string time;
  std::string date;
  std::string name;
};

std::string LogOf(const std::vector<Call>& calls) {
  std::vector<std::string> lines = {kSeparator};
  for (const Call& c : calls) {
    lines.push_back(Header(c.time, c.name, "Town", "14400", c.date));
    lines.push_back("Zmodem download (CPS = 1650)");
    lines.push_back(kSeparator);
  }
  return LogText(lines);
}

// The names of the who-called rows, in the bulletin's order, of the callers
// named in calls.
std::vector<std::string> ListedNames(const ActivityBbs& bbs, const std::vector<Call>& calls) {
  std::vector<std::string> names;
  for (const std::string& row : bbs.WhoCalledRows()) {
    for (const Call& c : calls) {
      if (row.find(" " + c.name + " ") != std::string::npos) names.push_back(c.name);
    }
  }
  return names;
}

// Each name twice, as two nodes with the same log list them (the same minute
// on two nodes: the higher node first).
std::vector<std::string> Twice(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names) out.insert(out.end(), {name, name});
  return out;
}

TEST(NewCallsTest, ACallIsNewWhenLaterThanTheLastStampAtTheStartOfTheRun) {
  struct Case {
    const char* what;
    PackedStamp stored;  // the record's LastStamp before the run
    std::vector<Call> log;
    std::vector<std::string> listed;  // both nodes' calls, in the bulletin's order
    PackedStamp last;                 // the record's LastStamp after it
  };
  const Case cases[] = {
      {"the autumn hour: the clock goes back from 02:00 to 01:00",
       Stamp(2026, 11, 1, 0, 30),
       {{"00:50", "11/01/26", "A"},
        {"01:20", "11/01/26", "B"},
        {"01:50", "11/01/26", "C"},
        {"01:05", "11/01/26", "D"},
        {"01:30", "11/01/26", "E"},
        {"01:59", "11/01/26", "F"},
        {"02:10", "11/01/26", "G"}},
       Twice({"A", "D", "B", "E", "C", "F", "G"}),
       Stamp(2026, 11, 1, 2, 10)},
      {"an older call a recovery appended after newer ones",
       Stamp(2026, 12, 21, 8, 0),
       {{"09:00", "12/21/26", "A"}, {"10:00", "12/21/26", "B"}, {"08:30", "12/21/26", "Late"}},
       Twice({"Late", "A", "B"}),
       Stamp(2026, 12, 21, 10, 0)},
      {"two calls of the same minute",
       0,
       {{"10:00", "12/21/26", "First"}, {"10:00", "12/21/26", "Second"}},
       // Of equal stamps the one listed last comes first: node 2's, and of a
       // node's the later in the log.
       {"Second", "First", "Second", "First"},
       Stamp(2026, 12, 21, 10, 0)},
      {"calls up to the stored stamp were counted before, wherever they are",
       Stamp(2026, 12, 21, 10, 0),
       {{"09:00", "12/21/26", "Old"},
        {"11:00", "12/21/26", "New"},
        {"10:00", "12/21/26", "AtTheStamp"},
        {"09:59", "12/21/26", "Older"}},
       Twice({"New"}),
       Stamp(2026, 12, 21, 11, 0)},
  };
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
      ActivityBbs bbs;
      NodeStats stored;
      stored.LastStamp = c.stored;
      bbs.WriteConfig(255, {{1, stored}, {2, stored}});
      bbs.WriteLog(1, LogOf(c.log));
      bbs.WriteLog(2, LogOf(c.log));
      bbs.env.SetThreads(threads);
      const RunOptions options{.trimDays = 200, .nodes = {1, 2}};
      bbs.Run(options);
      const NodeStats got = bbs.Record(1);
      EXPECT_EQ(got.LastStamp, c.last);
      EXPECT_EQ(got.BaudCalls[1], int32_t(c.listed.size() / 2));
      EXPECT_EQ(bbs.Record(2), got);
      EXPECT_EQ(ListedNames(bbs, c.log), c.listed);

      // Nothing read by this run counts again.
      bbs.Run(options);
      EXPECT_EQ(bbs.Record(1), got);
      EXPECT_TRUE(bbs.WhoCalledRows().empty());
    }
  }
}

// A BBS clock 20 hours ahead wrote one call among real ones: the real calls
// count as they come, and the call ahead once the run's clock has passed it;
// over two runs every call is counted once.
TEST(NewCallsTest, ACallTwentyHoursAheadIsCountedOnceOverTwoRuns) {
  const std::vector<Call> first = {{"06:00", "12/22/26", "Real0"},
                                   {"04:00", "12/23/26", "Ahead"},
                                   {"07:30", "12/22/26", "Real1"},
                                   {"07:55", "12/22/26", "Real2"}};
  const std::vector<Call> later = {{"12:00", "12/22/26", "Real3"},
                                   {"03:59", "12/23/26", "Real4"},
                                   {"04:30", "12/23/26", "Real5"}};
  std::vector<Call> all = first;
  all.insert(all.end(), later.begin(), later.end());
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    ActivityBbs bbs;
    bbs.WriteConfig();
    bbs.WriteLog(1, LogOf(first));
    bbs.env.SetThreads(threads);
    // The run's clock: 12/22/26 08:00.
    EXPECT_EQ(bbs.Run({.trimDays = 1}),
              (std::vector<std::string>{"Processing Node 001",
                                        "Node 001: 1 call dated in the future was left for later",
                                        "Trimming to 12/21/2026"}));
    EXPECT_EQ(ListedNames(bbs, all), (std::vector<std::string>{"Real0", "Real1", "Real2"}));
    EXPECT_EQ(bbs.Record(1).LastStamp, Stamp(2026, 12, 22, 7, 55));
    EXPECT_EQ(bbs.Record(1).BaudCalls[1], 3);
    // The trimming kept it.
    ASSERT_NE(bbs.dir.Read("Activity.001").find("Ahead"), std::string::npos);

    // The BBS goes on; the next run's clock has passed the call ahead.
    bbs.WriteLog(1, bbs.dir.Read("Activity.001") + LogOf(later).substr(kSeparator.size() + 2));
    EXPECT_EQ(bbs.Run({.trimDays = 1, .now = {2026, 12, 23, 6, 0, 0}}),
              (std::vector<std::string>{"Processing Node 001", "Trimming to 12/22/2026"}));
    EXPECT_EQ(ListedNames(bbs, all),
              (std::vector<std::string>{"Real3", "Real4", "Ahead", "Real5"}));
    EXPECT_EQ(bbs.Record(1).LastStamp, Stamp(2026, 12, 23, 4, 30));
    EXPECT_EQ(bbs.Record(1).BaudCalls[1], 7);

    bbs.Run({.trimDays = 1, .now = {2026, 12, 24, 6, 0, 0}});
    EXPECT_TRUE(bbs.WhoCalledRows().empty());
    EXPECT_EQ(bbs.Record(1).BaudCalls[1], 7);
  }
}

// A node writes a call in two parts and the run, trimming too, comes between
// them: the trimmed log keeps the first part as it is, the rest completes it,
// and the call is counted once, by the run that finds it whole.
TEST(NewCallsTest, ACallWrittenInTwoPartsAroundARunIsCountedOnce) {
  const std::string call = LogText({Header("10:00", "Half", "Town", "14400", "12/21/26"),
                                    "Zmodem download (CPS = 1650)", kSeparator});
  struct Case {
    const char* what;
    size_t cut;
    bool countedFirst;  // the first run finds the header whole
  };
  const Case cases[] = {
      {"in the header's date", call.find("12/21/26") + 4, false},
      {"between the header's CR and LF", call.find("12/21/26") + 9, true},
      {"in the content line", call.find("(CPS") + 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActivityBbs bbs;
    bbs.WriteConfig();
    bbs.WriteLog(1, LogOf({{"09:00", "12/21/26", "Early"}}) + call.substr(0, c.cut));
    bbs.Run({.trimDays = 1});
    int listed = 0;
    for (const std::string& row : bbs.WhoCalledRows()) listed += row.find(" Half ") != row.npos;
    EXPECT_EQ(listed, c.countedFirst ? 1 : 0);
    EXPECT_EQ(bbs.Record(1).BaudCalls[1], c.countedFirst ? 2 : 1);

    bbs.WriteLog(1, bbs.dir.Read("Activity.001") + call.substr(c.cut));
    EXPECT_NE(bbs.dir.Read("Activity.001").find(call), std::string::npos) << "the call is whole";
    bbs.Run({.trimDays = 1, .now = {2026, 12, 22, 9, 0, 0}});
    for (const std::string& row : bbs.WhoCalledRows()) listed += row.find(" Half ") != row.npos;
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(bbs.Record(1).BaudCalls[1], 2);
  }
}

}  // namespace
}  // namespace vornix::activity
