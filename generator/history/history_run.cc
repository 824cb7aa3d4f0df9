/*
 * Collects a run's figures for the history in three stages: the constructor reads what earlier
 * runs kept, TakeChart and TakeListing convert this run's results into facts_, and Finish writes
 * from facts_. An empty optional in facts_ means that the part was not delivered, and Finish acts
 * on it. The Take calls therefore have to come before Finish.
 */
#include "generator/history/history_run.h"

#include "common/stamp.h"
#include "generator/history/history_dir.h"
#include "generator/history/new_files_bulletin.h"
#include "platform/bulletin_writer.h"

namespace vornix::history {

std::vector<DayCalls> CoveredDays(const activity::CallChart& chart) {
  std::vector<DayCalls> days;
  for (int d = 0; d < activity::kChartDays; ++d) {
    // Slot 0 is the oldest day and the last slot is LastDay: d = kChartDays - 1 cancels the
    // subtraction.
    const int64_t serial = chart.LastDay - (activity::kChartDays - 1) + d;
    // Days filled from another source are left out, or the document would present them as counted
    // from the logs.
    if (serial < chart.FirstCoveredDay ||
        chart.DaySource[size_t(d)] != activity::CallChart::Source::kLogs) {
      continue;
    }
    DayCalls day;
    DateOfSerialDay(serial, day.Date.Year, day.Date.Month, day.Date.Day);
    day.Calls = chart.PerDay[size_t(d)];
    day.PerHour = chart.PerDayHour[size_t(d)];
    days.push_back(day);
  }
  return days;
}

std::vector<ListedFile> ListedFilesOf(const std::vector<files::ListedFileEntry>& listed) {
  std::vector<ListedFile> out;
  out.reserve(listed.size());
  for (const files::ListedFileEntry& e : listed) {
    out.push_back(ListedFile{e.Record, e.File.AreaNumber, e.AreaName,
                             std::string(e.File.FileName.view()), e.File.FileBytes,
                             std::string(e.File.FileDescription.view())});
  }
  return out;
}

HistoryRun::HistoryRun(Env& env, const HistoryOptions& options, const CalendarDate& today)
    : env_(env), options_(options), today_(today) {
  if (!options_.Dir) return;
  const HistoryDir dir(env_, *options_.Dir);
  previous_ = dir.PreviousListing(today_);
  // The chart's days before today, from the documents that can hold them.
  const CalendarDate first = DateOfDay(DayNumber(today_) - (activity::kChartDays - 1));
  // The kept days are keyed by day number but StoredDays() by serial day, so each key is converted
  // by way of its calendar date.
  for (const auto& [number, day] : dir.StoredCalls(first, today_)) {
    const CalendarDate date = DateOfDay(number);
    storedDays_[SerialDay(date.Year, date.Month, date.Day)] = day.Calls;
  }
}

void HistoryRun::TakeChart(const std::optional<activity::CallChart>& chart) {
  if (Keeps() && chart) facts_.CallsPerDay = CoveredDays(*chart);
}

void HistoryRun::TakeListing(const std::optional<std::vector<files::ListedFileEntry>>& listed) {
  // NewFiles stays unset here, unlike the empty list of a first listing, which still gets its
  // bulletin.
  if (!listed) return;
  facts_.Listed = ListedFilesOf(*listed);
  // The first listing the history sees has nothing to be new against.
  facts_.NewFiles =
      previous_ ? FindNewFiles(*facts_.Listed, *previous_) : std::vector<ListedFile>();
}

void HistoryRun::Finish(const report::RunReport& report) {
  // Without today's listing nothing tells what is new: the bulletin keeps
  // what it says, as any bulletin not written in a run does.
  if (options_.NewFiles && facts_.NewFiles) {
    WriteBulletin(env_, *options_.NewFiles, [&](LineSink& out) {
      WriteNewFilesBulletin(*facts_.NewFiles, DateText(today_), out);
    });
  }
  // An exception while the bulletin is written leaves before this line, and the day's document is
  // then not written.
  if (Keeps()) HistoryDir(env_, *options_.Dir).WriteDay(today_, HistoryDayJson(report, facts_));
}

}  // namespace vornix::history
