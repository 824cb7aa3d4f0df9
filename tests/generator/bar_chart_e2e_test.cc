// build/vornix draws the bar chart: a small fixed log, the clock fixed with
// libfaketime, the bulletin byte for byte; and a day without calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/fake_clock.h"

namespace vornix {
namespace {

using testing::BbsFixture;
using testing::RunProgram;

// Both expected charts hang on this date. The 14 day columns end on it (03/10 back to 02/25), and
// trimming to 7 days puts the cutoff on 03/03, so another date means new expected lines and new
// log dates.
constexpr DateTime kRunTime{2026, 3, 10, 6, 0, 0};

// A test writes its log, calls Vornix() and then compares Chart(). SetUp has the configuration
// file in place before that, so a test adds just the files it is about.
class BarChartE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body does not run. Without the fixed clock the
    // day columns would follow the real date and could not match.
    if (testing::FakeClockLibrary().empty()) GTEST_SKIP() << "libfaketime is needed (faketime)";
    bbs.dir.MakeDir("bulletins");
    bbs.config.ScanActivityLog = 1;
    bbs.config.RunBarChart = 1;
    bbs.config.DaysToTrim = 7;
    bbs.config.NodesToProcess[0] = 1;
    bbs.config.BulletinPrefix.Set("VRNIX");
    bbs.config.BarChartPath.Set(bbs.dir / "bulletins/BARCHART.BBS");
    bbs.search.BaudOutput[0].Set("14400");
    bbs.WriteMakewild();
    NodeStats node1;
    ClearNodeStats(node1);
    // The bytes are made from the settings as they stand here, so a field of bbs.config or
    // bbs.search changed after this point does not reach the program.
    bbs.dir.Write("VORNIXNT.CFG", testing::ConfigFileBytes(bbs.config, bbs.search, {node1}));
  }

  testing::ProgramResult Vornix() {
    return RunProgram("vornix", {}, bbs.dir.path(), testing::FakeClockEnv(kRunTime));
  }

  // The bulletin's lines without their CR LF.
  std::vector<std::string> Chart() const {
    // Splits on CR LF: "a\r\nb\r\n" gives "a" and "b", with no empty line after the last end. An
    // empty file gives no lines.
    std::vector<std::string> lines;
    const std::string text = bbs.dir.Read("bulletins/BARCHART.BBS");
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        // ADD_FAILURE fails the test but lets the function go on, which it needs because it
        // returns a value. The unfinished rest is left out of the result.
        ADD_FAILURE() << "a line without CR LF";
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // GoogleTest builds a new fixture object for each test, so settings made in one do not carry
  // over to the next.
  BbsFixture bbs;
};

// A call's header line, with the time first and the date last: the trimming cannot date a header
// that has even a blank after its date, and counts it as old.
std::string Call(const std::string& time, const std::string& date) {
  return time + " A Caller [1] - Town at 14400 bps on " + date;
}

void Compare(const std::vector<std::string>& got, const std::vector<std::string_view>& want) {
  // The sizes come first because the loop indexes got by want's size. A mismatch returns from
  // Compare only; the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

TEST_F(BarChartE2eTest, TheCallsTheLogKeepsByHourAndDay) {
  const std::string separator(40, '-');
  // The call of 03/01 lies inside the 14 days charted, so its absence from hour 23 and the n/a
  // under day 1 show that a trimmed call is not counted. The download line belongs to the call
  // above it and adds none, which leaves five calls.
  const std::vector<std::string> lines = {
      separator,         Call("23:30", "03/01/26"),  // older than the 7 days trimming keeps
      separator,         Call("10:15", "03/04/26"),  //
      "Zmodem download",                             //
      separator,         Call("10:40", "03/09/26"),  //
      separator,         Call("22:05", "03/09/26"),  //
      separator,         Call("10:20", "03/09/26"),  // out of time order
      separator,         Call("00:20", "03/10/26"),  // the run's day
  };
  std::string log;
  for (const std::string& line : lines) log += line + "\r\n";
  bbs.dir.Write("bbs/Activity.001", log);

  const testing::ProgramResult r = Vornix();
  // Stops here on failure, with the program's error text, since a chart from a failed run would
  // say little.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Bars are scaled to the highest count, in half rows. Hour 10 has 3 calls over two days and
  // fills all 7 rows; one call is 7/3 = 2.33 rows, drawn as two and a half. Among the days 03/09
  // fills 5 rows, and one call is 5/3 = 1.67 rows, drawn as one and a half.
  Compare(
      Chart(),
      {
          "@CLS@"_cp437,
          "                              @0F@ Calls by Hour and Day"_cp437,
          " @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437,
          " @1F@│@1A@ Calls per hour of the day: 5 calls, most at 10:00 (3)                   @1F@│@07@"_cp437,
          " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
          " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
          " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
          " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
          " @1F@│@1E@ ▄▄                            ██                                  ▄▄    @1F@│@07@"_cp437,
          " @1F@│@1E@ ██                            ██                                  ██    @1F@│@07@"_cp437,
          " @1F@│@1E@ ██                            ██                                  ██    @1F@│@07@"_cp437,
          " @1F@│@1A@ 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 @1F@│@07@"_cp437,
          " @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437,
          " @1F@│@1A@ Calls per day, 02/25/2026 to 03/10/2026: most on 03/09/2026 (3)         @1F@│@07@"_cp437,
          " @1F@│@1B@                                                                ███      @1F@│@07@"_cp437,
          " @1F@│@1B@                                                                ███      @1F@│@07@"_cp437,
          " @1F@│@1B@                                                                ███      @1F@│@07@"_cp437,
          " @1F@│@1B@                                       ▄▄▄                      ███  ▄▄▄ @1F@│@07@"_cp437,
          // Trimmed to 7 days: the logs hold whole days from 03/04 on, and no
          // history tells about the days before.
          " @1F@│@1B@    n/a  n/a  n/a  n/a  n/a  n/a  n/a  ███                      ███  ███ @1F@│@07@"_cp437,
          " @1F@│@1A@     25   26   27   28    1    2    3    4    5    6    7    8    9   10 @1F@│@07@"_cp437,
          " @1F@│@1A@ Logs: 03/04-03/10, n/a: no data                                         @1F@│@07@"_cp437,
          " @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437,
          "                                      Vornix v4.1 - BBS Bulletin Generator"_cp437,
          "@PAUSE@"_cp437,
      });
  // The chart shows what was counted; this looks at the log itself, which the same run must have
  // trimmed.
  EXPECT_EQ(bbs.dir.Read("bbs/Activity.001").find("03/01/26"), std::string::npos);
}

// The log has text but no separator or header, so there is no call to count and no highest bar to
// scale by.
TEST_F(BarChartE2eTest, ADayWithoutCalls) {
  bbs.dir.Write("bbs/Activity.001", "Log started\r\n");
  // An older chart is already there, so the comparison also fails if the run leaves it alone or
  // appends to it.
  bbs.dir.Write("bulletins/BARCHART.BBS", "yesterday's chart\r\n");
  const testing::ProgramResult r = Vornix();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Blank rows of the hour chart; those of the day chart differ in their colour code (1B, not 1E).
  // Both are views, so the text behind them must outlive the comparison.
  const std::string_view noBars =
      " @1F@│@1E@                                                                         @1F@│@07@"_cp437;
  const std::string_view noDays =
      " @1F@│@1B@                                                                         @1F@│@07@"_cp437;
  // With no calls the headings name no peak. The days from 03/04 on are blank, meaning no calls,
  // while the seven before are n/a, meaning not known. No call in this log carries a date, so that
  // split cannot come from the calls.
  Compare(
      Chart(),
      {
          "@CLS@"_cp437,
          "                              @0F@ Calls by Hour and Day"_cp437,
          " @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437,
          " @1F@│@1A@ Calls per hour of the day: no calls in the logs                         @1F@│@07@"_cp437,
          noBars,
          noBars,
          noBars,
          noBars,
          noBars,
          noBars,
          noBars,
          " @1F@│@1A@ 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 @1F@│@07@"_cp437,
          " @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437,
          " @1F@│@1A@ Calls per day, 02/25/2026 to 03/10/2026: no calls                       @1F@│@07@"_cp437,
          noDays,
          noDays,
          noDays,
          noDays,
          " @1F@│@1B@    n/a  n/a  n/a  n/a  n/a  n/a  n/a                                    @1F@│@07@"_cp437,
          " @1F@│@1A@     25   26   27   28    1    2    3    4    5    6    7    8    9   10 @1F@│@07@"_cp437,
          " @1F@│@1A@ Logs: 03/04-03/10, n/a: no data                                         @1F@│@07@"_cp437,
          " @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437,
          "                                      Vornix v4.1 - BBS Bulletin Generator"_cp437,
          "@PAUSE@"_cp437,
      });
}

}  // namespace
}  // namespace vornix
