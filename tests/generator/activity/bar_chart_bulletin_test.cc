// The bar-chart bulletin: its figures gathered from call stamps, and its
// lines byte for byte.
#include "generator/activity/bulletins/bar_chart_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"

namespace vornix::activity {
namespace {

PackedStamp At(int year, int month, int day, int hour, int minute) {
  return PackStamp(DateTime{year, month, day, hour, minute, 0});
}

std::vector<std::string> Lines(const CallChart& chart) {
  StringSink sink;
  WriteBarChartBulletin(chart, sink);
  return sink.lines();
}

TEST(CallChartTest, CountsHoursAlwaysAndDaysInsideTheTwoWeeks) {
  // The fourteen bars run from 02/16 to 03/01, as February 2026 has 28 days. A call's bar is 13
  // less the days it lies back, so the run's own day is bar 13.
  CallChart chart = EmptyChart(DateTime{2026, 3, 1, 4, 30, 0});
  chart.Add(At(2026, 3, 1, 0, 5));     // the run's own day: the last bar
  chart.Add(At(2026, 2, 16, 23, 59));  // thirteen days back: the first bar
  chart.Add(At(2026, 2, 15, 23, 0));   // fourteen days back: hours only
  chart.Add(At(2026, 3, 2, 12, 0));    // after the run's date: hours only
  chart.Add(At(2026, 2, 30, 12, 0));   // no such day: left out
  chart.Add(0);                        // an undatable header
  // Six stamps went in. The impossible date and the zero stamp count nowhere, not even in the
  // hours, which leaves four.
  EXPECT_EQ(chart.Calls, 4);
  EXPECT_EQ(chart.PerHour[0], 1);
  // Hour 23 holds the calls of 02/16 and 02/15, though only the first of them has a bar among the
  // days.
  EXPECT_EQ(chart.PerHour[23], 2);
  EXPECT_EQ(chart.PerHour[12], 1);
  EXPECT_EQ(chart.PerDay[13], 1);
  EXPECT_EQ(chart.PerDay[0], 1);
  // The sum over all the bars shows that the calls of 02/15 and 03/02 did not slip into some other
  // day.
  int64_t inDays = 0;
  for (int64_t d : chart.PerDay) inDays += d;
  EXPECT_EQ(inDays, 2);

  // Both charts have the same run date, so the same index means the same day in each when they are
  // merged.
  CallChart other = EmptyChart(DateTime{2026, 3, 1, 4, 30, 0});
  other.Add(At(2026, 3, 1, 0, 7));
  chart.Merge(other);
  EXPECT_EQ(chart.Calls, 5);
  EXPECT_EQ(chart.PerHour[0], 2);
  EXPECT_EQ(chart.PerDay[13], 2);
}

TEST(BarChartBulletinTest, ThreeCallsByteForByte) {
  CallChart chart = EmptyChart(DateTime{2026, 12, 24, 4, 30, 0});
  // The busiest bar fills the full height and the others are drawn in proportion, to half a row.
  // In the seven hour rows 10:00 has 2 calls and fills all seven, while 22:00 has 1 and gets 3.5:
  // three full blocks under a half block. In the five day rows 12/24 fills five and 12/23 gets
  // 2.5.
  chart.Add(At(2026, 12, 24, 10, 15));
  chart.Add(At(2026, 12, 24, 10, 40));
  chart.Add(At(2026, 12, 23, 22, 5));
  // In code page 437 each frame and block character is a single byte, so the texts are compared in
  // the form the bulletin has on disk.
  const std::vector<std::string_view> want = {
      "@CLS@"_cp437,
      "                              @0F@ Calls by Hour and Day"_cp437,
      " @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437,
      " @1F@│@1A@ Calls per hour of the day: 3 calls, most at 10:00 (2)                   @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                        @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                  ▄▄    @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                  ██    @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                  ██    @1F@│@07@"_cp437,
      " @1F@│@1E@                               ██                                  ██    @1F@│@07@"_cp437,
      " @1F@│@1A@ 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 @1F@│@07@"_cp437,
      " @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437,
      " @1F@│@1A@ Calls per day, 12/11/2026 to 12/24/2026: most on 12/24/2026 (2)         @1F@│@07@"_cp437,
      " @1F@│@1B@                                                                     ███ @1F@│@07@"_cp437,
      " @1F@│@1B@                                                                     ███ @1F@│@07@"_cp437,
      " @1F@│@1B@                                                                ▄▄▄  ███ @1F@│@07@"_cp437,
      " @1F@│@1B@                                                                ███  ███ @1F@│@07@"_cp437,
      " @1F@│@1B@                                                                ███  ███ @1F@│@07@"_cp437,
      " @1F@│@1A@     11   12   13   14   15   16   17   18   19   20   21   22   23   24 @1F@│@07@"_cp437,
      " @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437,
      "                                      Vornix v4.1 - BBS Bulletin Generator"_cp437,
      "@PAUSE@"_cp437,
  };
  const std::vector<std::string> lines = Lines(chart);
  // The sizes must agree before the loop runs, since it indexes lines by the length of want.
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i;
}

TEST(BarChartBulletinTest, NoCallsDrawsEmptyBarsAndSaysSo) {
  const std::vector<std::string> lines = Lines(EmptyChart(DateTime{2026, 12, 24, 4, 30, 0}));
  // The same number of lines as with calls: the empty bars keep their rows.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(
      lines[3],
      " @1F@│@1A@ Calls per hour of the day: no calls in the logs                         @1F@│@07@"_cp437);
  EXPECT_EQ(
      lines[13],
      " @1F@│@1A@ Calls per day, 12/11/2026 to 12/24/2026: no calls                       @1F@│@07@"_cp437);
  // The 73 blanks are the width inside the frame: 24 hours of three columns each and one closing
  // blank.
  const std::string blankHours =
      std::string(" @1F@│@1E@"_cp437) + std::string(73, ' ') + std::string("@1F@│@07@"_cp437);
  for (int row = 4; row < 11; ++row) EXPECT_EQ(lines[row], blankHours) << row;
  // Every line fits 80 columns once the codes are taken out.
  for (const std::string& l : lines) {
    std::string shown;
    for (size_t i = 0; i < l.size(); ++i) {
      // A colour code is four characters with "@" at both ends, such as @1F@. The length is tested
      // before l[i + 3] is read. @CLS@ and @PAUSE@ do not fit the pattern, so they count as shown
      // text.
      if (l[i] == '@' && i + 3 < l.size() && l[i + 3] == '@') {
        // Steps over three characters, and the loop's own ++i takes the fourth.
        i += 3;
        continue;
      }
      shown += l[i];
    }
    // One byte is one column here, so the size of what is left is the width on the screen.
    EXPECT_LE(shown.size(), 80u) << l;
  }
}

}  // namespace
}  // namespace vornix::activity
