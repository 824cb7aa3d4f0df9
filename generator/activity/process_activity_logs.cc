#include "generator/activity/process_activity_logs.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/node_stats.h"
#include "common/text.h"
#include "generator/activity/bulletins/bar_chart_bulletin.h"
#include "generator/activity/bulletins/stats_bulletin.h"
#include "generator/activity/bulletins/who_called_bulletin.h"
#include "generator/activity/scan/caller_list.h"
#include "generator/activity/scan/log_read_ahead.h"
#include "generator/activity/scan/node_log.h"
#include "generator/activity/selected_nodes.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/bulletin_writer.h"

namespace vornix::activity {

std::string NodeBulletinName(const std::string& stem, int node) {
  return stem + PadLeft(node, 3, '0') + ".BBS";
}

ActivityResult ProcessActivityLogs(const RunContext& run, ConfigFile& config,
                                   const ActivityJob& job, LogReadAhead* readAhead,
                                   Screen& screen) {
  ActivityResult result;
  NodeStats allNew;
  NodeStats allHistory;
  int nodeCount = 0;
  CallerList callers;
  CallChart chart = EmptyChart(run.Now);
  const bool combined = job.Combined && job.Scan;
  const LogSearch search(job.Search);

  for (const auto& [n, logName] : SelectedNodes(job.Nodes, job.LogDir)) {
    const std::string nnn = PadLeft(n, 3, '0');
    screen.InfoLine("Processing Node " + nnn);
    // Waits for the log while it is read ahead: the recovery and the
    // trimming must be the only ones to have it open.
    NodeRead* read = readAhead ? readAhead->Take(n) : nullptr;
    // A log that a stopped trimming left under another name is back in
    // place before it is looked for; what was read before that goes.
    if (RecoverNodeLog(run, logName, screen)) read = nullptr;
    std::optional<std::string> entry = run.Host.FindEntry(logName);
    if (!entry) {
      // Selected but without a log: a node the BBS does not run, or a wrong directory.
      screen.WarningLine("Node " + nnn + ": no log (" + logName + ")");
      continue;
    }

    const NodeTurn turn =
        ProcessNodeLog(run, config, job, search, n, job.LogDir + *entry, callers, screen, read);
    if (job.ChartCounted()) chart.Merge(turn.Chart);
    if (turn.RecordWritten) result.Nodes.push_back({n, turn.NewCalls, turn.History});
    result.Incomplete |= turn.RecordMissing;
    if (combined && turn.RecordWritten) {
      MergeNodeStats(turn.NewCalls, allNew);
      MergeNodeStats(turn.History, allHistory);
      ++nodeCount;
    }
  }

  if (combined) {
    WriteBulletin(run.Host, NodeBulletinName(job.BulletinStem, 0), [&](LineSink& out) {
      WriteStatsBulletin(out, allNew, allHistory, job.Search, nodeCount, true, PackStamp(run.Now));
    });
    result.AllNodes = NodeFigures{nodeCount, allNew, allHistory};
  }
  if (job.WhoCalled) {
    WriteBulletin(run.Host, job.WhoYestPath,
                  [&](LineSink& out) { WriteWhoCalled(callers, out, run.Host.Threads()); });
    result.WhoCalled = std::move(callers);
  }
  // With trimming the logs no longer cover the days before the cutoff
  // (nor the cutoff day itself, whose 00:00 calls go): those come from the
  // history or show as days without data.
  if (job.TrimDays > 0) {
    const CalendarDate cutoff = CutoffDate(run.Today(), job.TrimDays);
    CoverDaysBefore(chart, SerialDay(cutoff.Year, cutoff.Month, cutoff.Day) + 1, job.StoredDays);
  }
  if (job.BarChart) {
    WriteBulletin(run.Host, job.BarChartPath,
                  [&](LineSink& out) { WriteBarChartBulletin(chart, out); });
  }
  if (job.ChartCounted()) result.Chart = chart;
  return result;
}

}  // namespace vornix::activity
