// The figures of the bar-chart bulletin: the calls that the selected logs hold
// after trimming, per hour of the day and per day over the last 14 days up
// to the run's date. Gathered while the logs are read (no second pass); one
// chart per node merges into the run's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "common/stamp.h"

namespace vornix::activity {

inline constexpr int kChartDays = 14;

struct CallChart {
  // Serial day (SerialDay) of the chart's last day, the run's date.
  int64_t LastDay = 0;
  std::array<int64_t, 24> PerHour{};
  // PerDay[kChartDays - 1] is LastDay, PerDay[0] thirteen days before it.
  std::array<int64_t, kChartDays> PerDay{};
  // The calls of each day per hour, for the history.
  std::array<std::array<int64_t, 24>, kChartDays> PerDayHour{};
  int64_t Calls = 0;
  // Where each day's count comes from: the logs, the history, or nowhere
  // (a day the trimmed logs no longer cover and the history does not hold).
  enum class Source : uint8_t { kLogs, kHistory, kNoData };
  std::array<Source, kChartDays> DaySource{};
  // Serial day from which on the logs cover whole days.
  int64_t FirstCoveredDay = 0;

  // Counts one call. A stamp whose hour or date cannot be a real one is left
  // out; a call outside the 14 days still counts for its hour.
  void Add(PackedStamp stamp);
  // Adds another chart of the same LastDay.
  void Merge(const CallChart& other);
};

CallChart EmptyChart(const DateTime& runDate);

// The days of the chart before firstCovered (a serial day) no longer lie in
// the logs: each takes its count from stored (serial day -> calls) when it
// holds the day, else is marked as a day without data.
void CoverDaysBefore(CallChart& chart, int64_t firstCovered,
                     const std::map<int64_t, int64_t>& stored);

}  // namespace vornix::activity
