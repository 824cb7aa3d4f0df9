// What --history and --new-files do in a run: before the run changes
// anything, read what earlier runs kept (the previous listing, the calls of
// the days the trimmed logs no longer hold); at the end of a complete run,
// write the new-files bulletin and then the day's document.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "common/day_number.h"
#include "generator/activity/scan/call_chart.h"
#include "generator/files/build_file_bulletins.h"
#include "generator/history/history_day.h"
#include "generator/history/history_options.h"
#include "generator/report/run_report.h"
#include "platform/env.h"

namespace vornix::history {

// The chart's days that the logs covered, as the day's document keeps them.
std::vector<DayCalls> CoveredDays(const activity::CallChart& chart);

// The listing as the history keeps it.
std::vector<ListedFile> ListedFilesOf(const std::vector<files::ListedFileEntry>& listed);

class HistoryRun {
 public:
  // Reads DIR when the options name one. Nothing is written here.
  HistoryRun(Env& env, const HistoryOptions& options, const CalendarDate& today);

  // The run keeps its figures (--history).
  bool Keeps() const { return options_.Dir.has_value(); }
  // The calls of the chart's days before today kept by earlier runs (serial
  // day -> calls).
  const std::map<int64_t, int64_t>& StoredDays() const { return storedDays_; }

  void TakeChart(const std::optional<activity::CallChart>& chart);
  void TakeListing(const std::optional<std::vector<files::ListedFileEntry>>& listed);

  // Writes the new-files bulletin (--new-files, when the run made the file
  // listing) and the day's document (--history), in that order.
  void Finish(const report::RunReport& report);

 private:
  Env& env_;
  HistoryOptions options_;
  CalendarDate today_;
  std::optional<FileKeys> previous_;
  std::map<int64_t, int64_t> storedDays_;
  DayFacts facts_;
};

}  // namespace vornix::history
