/*
 * Tallies calls into hour and day counters that end on one fixed day. EmptyChart sets that day
 * before Add places calls by their distance from it, and Merge sums charts slot by slot.
 * CoverDaysBefore replaces day counts, so it belongs after the last Merge.
 */
#include "generator/activity/scan/call_chart.h"

namespace vornix::activity {

CallChart EmptyChart(const DateTime& runDate) {
  CallChart chart;
  chart.LastDay = SerialDay(runDate.Year, runDate.Month, runDate.Day);
  return chart;
}

void CallChart::Add(PackedStamp stamp) {
  const DateTime t = UnpackStamp(stamp);
  // The month is tested first, so DaysInMonth only gets 1 to 12.
  if (t.Hour > 23 || t.Month < 1 || t.Month > 12 || t.Day < 1 ||
      t.Day > DaysInMonth(t.Year, t.Month)) {
    return;
  }
  ++Calls;
  ++PerHour[std::size_t(t.Hour)];
  // With LastDay 1000, day 998 gives back 2 and slot 11; day 987 gives slot 0.
  const int64_t back = LastDay - SerialDay(t.Year, t.Month, t.Day);
  if (back >= 0 && back < kChartDays) {
    const std::size_t d = std::size_t(kChartDays - 1 - back);
    ++PerDay[d];
    ++PerDayHour[d][std::size_t(t.Hour)];
  }
}

void CallChart::Merge(const CallChart& other) {
  Calls += other.Calls;
  for (size_t h = 0; h < PerHour.size(); ++h) PerHour[h] += other.PerHour[h];
  for (size_t d = 0; d < PerDay.size(); ++d) {
    PerDay[d] += other.PerDay[d];
    for (size_t h = 0; h < 24; ++h) PerDayHour[d][h] += other.PerDayHour[d][h];
  }
}

void CoverDaysBefore(CallChart& chart, int64_t firstCovered,
                     const std::map<int64_t, int64_t>& stored) {
  chart.FirstCoveredDay = firstCovered;
  for (int d = 0; d < kChartDays; ++d) {
    const int64_t serial = chart.LastDay - (kChartDays - 1) + d;
    if (serial >= firstCovered) continue;
    const size_t i = size_t(d);
    // Whatever the logs still hold of such a day is a part of it.
    chart.PerDayHour[i] = {};
    const auto it = stored.find(serial);
    // A stored count of 0 still marks the day kHistory; only an absent key gives kNoData.
    if (it != stored.end()) {
      chart.PerDay[i] = it->second;
      chart.DaySource[i] = CallChart::Source::kHistory;
    } else {
      chart.PerDay[i] = 0;
      chart.DaySource[i] = CallChart::Source::kNoData;
    }
  }
}

}  // namespace vornix::activity
