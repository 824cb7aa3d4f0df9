// The sample activity logs: header lines read back by the position rules, and
// one node's calls in time order inside their window.
#include "tools/sample/activity_log.h"

#include <gtest/gtest.h>

#include "common/stamp.h"
#include "tests/tools/sample/header_checker.h"
#include "tests/tools/sample/log_check.h"
#include "tools/sample/sample_names.h"
#include "tools/sample/sample_tables.h"

namespace vornix::sample {
namespace {

using testing::ReadHeaderByPositions;

// The speed texts as they appear in header lines, which the header reader and the log checker are
// given to recognise a call's speed.
std::vector<std::string> BaudOutputs() {
  std::vector<std::string> bauds;
  for (const BaudEntry& b : kBauds) bauds.emplace_back(b.output);
  return bauds;
}

// Formats the header, reads the line back and compares the fields. An empty baud marks a local
// call: the line then says "Local", so h.place is not compared. The level is not compared either.
void ExpectReadsBack(const CallHeader& h) {
  std::string line = FormatCallHeader(h);
  SCOPED_TRACE(line);
  auto read = ReadHeaderByPositions(line, BaudOutputs());
  EXPECT_LE(line.size(), 127u);
  EXPECT_TRUE(read.dated);
  EXPECT_EQ(read.hour, h.hour);
  EXPECT_EQ(read.minute, h.minute);
  EXPECT_EQ(read.month, h.month);
  EXPECT_EQ(read.day, h.day);
  EXPECT_EQ(read.year, h.year);
  // The login time is the line's first five characters, such as "08:05".
  EXPECT_EQ(read.loginTime, line.substr(0, 5));
  EXPECT_EQ(read.name, h.name);
  if (h.baud.empty()) {
    EXPECT_EQ(read.from, "Local");
    EXPECT_TRUE(read.bauds.empty());
  } else {
    EXPECT_EQ(read.from, h.place);
    EXPECT_EQ(read.bauds, std::vector<std::string>{h.baud});
  }
}

TEST(CallHeaderTest, EveryNameAndPlaceReadsBackByPosition) {
  int i = 0;
  // Each call steps i, so the date, time, level and speed change from one name to the next. For i
  // = 20 the header is dated 9/21/2001 at 20:20.
  auto header = [&](std::string name, std::string place) {
    CallHeader h;
    h.hour = i % 24;
    // 7 and 60 share no factor, so sixty headers in a row go through every minute.
    h.minute = (i * 7) % 60;
    h.month = 1 + i % 12;
    // Days stop at 28, which keeps the date valid in every month.
    h.day = 1 + i % 28;
    h.year = 1981 + i % 99;  // 81..99 and 00..79
    h.name = std::move(name);
    h.place = std::move(place);
    // Levels of two and three digits shift everything after them by one column.
    h.level = i % 3 == 0 ? "100" : "20";
    h.baud = std::string(kBauds[size_t(i) % kBauds.size()].output);
    ++i;
    return h;
  };
  // Every part the name and town tables hold, the longest combinations included.
  for (auto first : FirstNames()) {
    for (auto last : LastNames()) {
      ExpectReadsBack(header(std::string(first) + " " + std::string(last), "Reno, NV"));
      // The middle initial adds a word to the name, so the reader cannot count on two words.
      ExpectReadsBack(header(std::string(first) + " Q. " + std::string(last), "Reno, NV"));
    }
  }
  for (auto city : Cities()) {
    EXPECT_LE(city.size(), 24u);
    ExpectReadsBack(header("Mary Smith", std::string(city)));
  }
  // The name and the city come from the same seed and user number, as the generator's own
  // functions pair them.
  for (uint64_t u = 0; u < 3000; ++u) {
    std::string name = UserName(42, u);
    if (name.empty()) continue;  // the deleted user never calls
    EXPECT_LE(name.size(), 25u);
    ExpectReadsBack(header(name, UserCity(42, u)));
  }
  CallHeader local = header("SYSOP", "");
  // The lambda has filled in a speed; clearing it turns the header into a local call.
  local.baud.clear();
  ExpectReadsBack(local);
}

// Compares whole lines, which pins the zero padding, the two-digit year and the order of the
// parts.
TEST(CallHeaderTest, LayoutOfARemoteAndALocalCall) {
  CallHeader h;
  h.hour = 8;
  h.minute = 5;
  h.name = "John Q. Smith";
  h.level = "30";
  h.place = "Springfield, IL";
  h.baud = "14400";
  h.month = 12;
  h.day = 1;
  h.year = 2026;
  EXPECT_EQ(FormatCallHeader(h),
            "08:05 John Q. Smith [30] - Springfield, IL at 14400 baud on 12/01/26");
  // The place stays set here, and the expected line shows that an empty baud alone makes the call
  // local.
  h.baud.clear();
  h.year = 1999;
  EXPECT_EQ(FormatCallHeader(h), "08:05 John Q. Smith [30] - Local on 12/01/99");
}

// Keeps the plan beside the calls, so that a test can work out the window from the values that
// produced them.
struct NodeLog {
  NodeLogPlan plan;
  std::vector<testing::LoggedCall> calls;
};

// Writes one node's log into memory and splits it into calls. The window is the given number of
// minutes and ends at 08:00 on 1 March 2026.
NodeLog MakeLog(int64_t calls, int64_t minutes, uint64_t seed = 3) {
  NodeLog log;
  log.plan.seed = seed;
  log.plan.node = 2;
  log.plan.calls = calls;
  // Times are whole minutes on one running scale, 1440 to a day, so calls on different days
  // compare as plain numbers.
  log.plan.lastMinute = SerialDay(2026, 3, 1) * 1440 + 8 * 60;  // 1 March 2026 08:00
  log.plan.minutes = minutes;
  log.plan.users = 100;
  log.plan.files = 50;
  StringSink sink;
  WriteNodeLog(sink, log.plan);
  log.calls = testing::CheckAndSplitLog(sink.text(), BaudOutputs());
  return log;
}

TEST(NodeLogTest, CallsAreInStrictTimeOrderInsideTheirWindow) {
  NodeLog log = MakeLog(2000, 3 * 1440);
  // An ASSERT stops the test here on a wrong count, so front() and back() below are not used on an
  // empty list.
  ASSERT_EQ(log.calls.size(), 2000u);
  // The window includes its last minute, hence the + 1: 4320 minutes ending on 1 March at 08:00
  // begin on 26 February at 08:01.
  int64_t earliest = log.plan.lastMinute - log.plan.minutes + 1;
  // Starting one minute before the window lets a call on its very first minute pass the strict
  // comparison.
  int64_t previous = earliest - 1;
  for (const auto& call : log.calls) {
    EXPECT_GT(call.minute, previous) << call.headerLine;
    previous = call.minute;
  }
  // After the loop, previous is the last call's minute. As the calls only rise, this one check
  // bounds them all.
  EXPECT_LE(previous, log.plan.lastMinute);
  // The window crosses February's end and the calls spread over all of it.
  EXPECT_LT(log.calls.front().minute, earliest + 60);
  // 2000 calls in 4320 minutes come about every two minutes, so an empty hour at either end would
  // mean they are bunched.
  EXPECT_GT(log.calls.back().minute, log.plan.lastMinute - 60);
}

TEST(NodeLogTest, CallsCarryNewUsersLocalCallsTransfersAndEveryActivity) {
  NodeLog log = MakeLog(3000, 5 * 1440);
  int newUsers = 0, local = 0, cps = 0;
  std::vector<int> activities(kActivities.size()), protocols(kProtocols.size());
  for (const auto& call : log.calls) {
    // A header without a speed is a local call.
    if (call.header.bauds.empty()) ++local;
    for (const std::string& line : call.content) {
      if (line.find(kNewUserText) != std::string::npos) ++newUsers;
      if (line.find("(CPS = ") != std::string::npos) ++cps;
      for (size_t k = 0; k < kActivities.size(); ++k) {
        // The comparison adds 1 or 0, so a line counts once for each entry whose text it holds.
        activities[k] += line.find(kActivities[k].search) != std::string::npos;
      }
      for (size_t k = 0; k < kProtocols.size(); ++k) {
        protocols[k] += line.find(kProtocols[k].search) != std::string::npos;
      }
    }
  }
  EXPECT_GT(newUsers, 0);
  EXPECT_GT(local, 0);
  EXPECT_GT(cps, 0);
  // Each table entry must turn up at least once in the 3000 calls; the message names the one that
  // did not.
  for (size_t k = 0; k < activities.size(); ++k)
    EXPECT_GT(activities[k], 0) << kActivities[k].search;
  for (size_t k = 0; k < protocols.size(); ++k) EXPECT_GT(protocols[k], 0) << kProtocols[k].search;
}

TEST(NodeLogTest, EdgesOfTheWindow) {
  // As many calls as minutes: one call on every minute up to the last.
  NodeLog full = MakeLog(600, 600);
  ASSERT_EQ(full.calls.size(), 600u);
  // 600 calls in strict order within 600 minutes leave no minute free, so the first must fall 599
  // before the last.
  EXPECT_EQ(full.calls.front().minute, full.plan.lastMinute - 599);
  EXPECT_EQ(full.calls.back().minute, full.plan.lastMinute);
  // No calls at all is a valid plan and gives an empty list.
  EXPECT_TRUE(MakeLog(0, 1440).calls.empty());
}

TEST(NodeLogTest, SameSeedSameLogOtherSeedOtherLog) {
  // Each call builds a new plan and sink. The two texts for seed 9 thus come from separate runs,
  // and state carried over between runs that changed the output would show.
  auto text = [](uint64_t seed) {
    NodeLogPlan plan;
    plan.seed = seed;
    plan.calls = 300;
    plan.lastMinute = SerialDay(2026, 3, 1) * 1440;
    plan.minutes = 2 * 1440;
    plan.users = 40;
    StringSink sink;
    WriteNodeLog(sink, plan);
    return sink.text();
  };
  EXPECT_EQ(text(9), text(9));
  EXPECT_NE(text(9), text(10));
}

}  // namespace
}  // namespace vornix::sample
