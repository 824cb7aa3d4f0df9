/*
 * Tallies calls by hour of day and by day, over the kChartDays days that end on the run's date.
 */
#include "generator/activity/call_chart.h"

namespace vornix::activity {

CallChart EmptyChart(const DateTime& runDate) {
  CallChart chart;
  chart.LastDay = SerialDay(runDate.year, runDate.month, runDate.day);
  return chart;
}

void CallChart::Add(PackedStamp stamp) {
  const DateTime t = UnpackStamp(stamp);
  if (t.hour > 23 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month)) {
    return;
  }
  ++Calls;
  ++PerHour[std::size_t(t.hour)];
  const int64_t back = LastDay - SerialDay(t.year, t.month, t.day);
  // A call on the run's date has back 0 and takes the last slot; one outside the window still
  // counts in Calls and PerHour.
  if (back >= 0 && back < kChartDays) ++PerDay[std::size_t(kChartDays - 1 - back)];
}

// Slots are added by index, so both charts must have the same LastDay.
void CallChart::Merge(const CallChart& other) {
  Calls += other.Calls;
  for (size_t h = 0; h < PerHour.size(); ++h) PerHour[h] += other.PerHour[h];
  for (size_t d = 0; d < PerDay.size(); ++d) PerDay[d] += other.PerDay[d];
}

}  // namespace vornix::activity
