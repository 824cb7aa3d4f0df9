#include "generator/activity/scan/call_chart.h"

namespace vornix::activity {

CallChart EmptyChart(const DateTime& runDate) {
  CallChart chart;
  chart.LastDay = SerialDay(runDate.Year, runDate.Month, runDate.Day);
  return chart;
}

void CallChart::Add(PackedStamp stamp) {
  const DateTime t = UnpackStamp(stamp);
  if (t.Hour > 23 || t.Month < 1 || t.Month > 12 || t.Day < 1 ||
      t.Day > DaysInMonth(t.Year, t.Month)) {
    return;
  }
  ++Calls;
  ++PerHour[std::size_t(t.Hour)];
  const int64_t back = LastDay - SerialDay(t.Year, t.Month, t.Day);
  if (back >= 0 && back < kChartDays) ++PerDay[std::size_t(kChartDays - 1 - back)];
}

void CallChart::Merge(const CallChart& other) {
  Calls += other.Calls;
  for (size_t h = 0; h < PerHour.size(); ++h) PerHour[h] += other.PerHour[h];
  for (size_t d = 0; d < PerDay.size(); ++d) PerDay[d] += other.PerDay[d];
}

}  // namespace vornix::activity
