#include "generator/activity/process_activity_logs.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/node_stats.h"
#include "common/text.h"
#include "generator/activity/background_steps.h"
#include "generator/activity/bulletins/bar_chart_bulletin.h"
#include "generator/activity/bulletins/stats_bulletin.h"
#include "generator/activity/bulletins/who_called_bulletin.h"
#include "generator/activity/scan/caller_list.h"
#include "generator/activity/scan/log_read_ahead.h"
#include "generator/activity/scan/node_log.h"
#include "generator/activity/selected_nodes.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/bulletin_writer.h"
#include "platform/dos_path.h"
#include "platform/work_pool.h"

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

  // Each trim's steps after its swap and each node bulletin's flush finish
  // on threads of their own while the later nodes' turns go on; all are
  // done before the all-nodes bulletins.
  BackgroundSteps background;
  try {
    for (const auto& [n, logName] : SelectedNodes(job.Nodes, job.LogDir)) {
      const std::string nnn = PadLeft(n, 3, '0');
      screen.InfoLine("Processing Node " + nnn);
      // Waits for the log while it is read ahead: the recovery and the
      // trimming must be the only ones to have it open.
      NodeRead* read = readAhead ? readAhead->Take(n) : nullptr;
      // A log that is the same file as one whose trim is finishing (a link)
      // waits for that trim.
      if (std::optional<std::string> found = run.Host.FindEntry(logName)) {
        background.WaitForFile(run.Host, run.Host.HostPath(job.LogDir + *found));
      }
      // A log that a stopped trimming left under another name is back in
      // place before it is looked for; what was read before that goes.
      const RecoveryReport recovered = RecoverNodeLog(run, logName, screen);
      if (!recovered.lines.empty()) read = nullptr;
      std::optional<std::string> entry = run.Host.FindEntry(logName);
      if (!entry) {
        // Selected but without a log: a node the BBS does not run, or a wrong directory.
        screen.WarningLine("Node " + nnn + ": no log (" + logName + ")");
        continue;
      }

      NodeTurn turn = ProcessNodeLog(run, config, job, search, n, job.LogDir + *entry, callers,
                                     screen, read, &background, recovered.trimFinished);
      if (job.ChartCounted()) chart.Merge(turn.Chart);
      if (turn.RecordWritten) result.Nodes.push_back({n, turn.NewCalls, turn.History});
      result.Incomplete |= turn.RecordMissing;
      if (combined && turn.RecordWritten) {
        MergeNodeStats(turn.NewCalls, allNew);
        MergeNodeStats(turn.History, allHistory);
        ++nodeCount;
      }
    }
  } catch (...) {
    // A step of an earlier node that failed in the background failed first.
    background.RethrowFirstFailure();
    throw;
  }
  // The callers list is merged while the last trims hold their logs.
  if (job.WhoCalled && !callers.empty()) {
    WorkPool pool(run.Host.Threads());
    callers.OrderOn(pool);
  }
  // A failure after a swap, or of a node bulletin's flush, stops the run
  // here, after the later nodes' turns.
  background.WaitForAll(screen);

  // The three bulletins are flushed and renamed on threads while the next
  // is written; a failure stops the module in their order.
  try {
    if (combined) {
      auto out = std::make_unique<BulletinWriter>(run.Host, NodeBulletinName(job.BulletinStem, 0));
      WriteStatsBulletin(*out, allNew, allHistory, job.Search, nodeCount, true, PackStamp(run.Now));
      background.CloseBulletin(std::move(out));
      result.AllNodes = NodeFigures{nodeCount, allNew, allHistory};
    }
    if (job.WhoCalled) {
      auto out = std::make_unique<BulletinWriter>(run.Host, job.WhoYestPath);
      WriteWhoCalled(callers, *out, run.Host.Threads());
      background.CloseBulletin(std::move(out));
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
      auto out = std::make_unique<BulletinWriter>(run.Host, job.BarChartPath);
      WriteBarChartBulletin(chart, *out);
      background.CloseBulletin(std::move(out));
    }
  } catch (...) {
    background.RethrowFirstFailure();
    throw;
  }
  background.WaitForAll(screen);
  if (job.ChartCounted()) result.Chart = chart;
  return result;
}

}  // namespace vornix::activity
