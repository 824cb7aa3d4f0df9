#include "generator/activity/process_activity_logs.h"

#include <optional>
#include <utility>

#include "common/node_stats.h"
#include "common/text.h"
#include "generator/activity/bar_chart_bulletin.h"
#include "generator/activity/caller_list.h"
#include "generator/activity/node_log.h"
#include "generator/activity/stats_bulletin.h"
#include "generator/activity/who_called_bulletin.h"
#include "platform/bulletin_writer.h"

namespace vornix::activity {

ActivityResult ProcessActivityLogs(const RunContext& run, ConfigFile& config,
                                   const ActivityJob& job, Screen& screen) {
  ActivityResult result;
  NodeStats allNew;
  NodeStats allHistory;
  int nodeCount = 0;
  CallerList callers;
  CallChart chart = EmptyChart(run.Now);
  const bool combined = job.Combined && job.Scan;
  const LogSearch search(job.Search);

  for (int n = 1; n <= 255; ++n) {
    if (job.Nodes[size_t(n - 1)] == 0) continue;
    const std::string nnn = PadLeft(n, 3, '0');
    screen.InfoLine("Processing Node " + nnn);
    // A log that a stopped trimming left under another name is back in
    // place before it is looked for.
    RecoverNodeLog(run, job.LogDir + "Activity." + nnn, screen);
    std::optional<std::string> entry = run.Host.FindEntry(job.LogDir + "Activity." + nnn);
    if (!entry) continue;

    const NodeTurn turn =
        ProcessNodeLog(run, config, job, search, n, job.LogDir + *entry, callers, screen);
    if (job.BarChart) chart.Merge(turn.Chart);
    if (turn.RecordWritten) result.Nodes.push_back({n, turn.NewCalls, turn.History});
    result.Incomplete |= turn.RecordMissing;
    if (combined && turn.RecordWritten) {
      MergeNodeStats(turn.NewCalls, allNew);
      MergeNodeStats(turn.History, allHistory);
      ++nodeCount;
    }
  }

  if (combined) {
    WriteBulletin(run.Host, job.BulletinStem + "000.BBS", [&](LineSink& out) {
      WriteStatsBulletin(out, allNew, allHistory, job.Search, nodeCount, true, PackStamp(run.Now));
    });
    result.AllNodes = NodeFigures{nodeCount, allNew, allHistory};
  }
  if (job.WhoCalled) {
    WriteBulletin(run.Host, job.WhoYestPath,
                  [&](LineSink& out) { WriteWhoCalled(callers, out, run.Host.Threads()); });
    result.WhoCalled = std::move(callers);
  }
  if (job.BarChart) {
    WriteBulletin(run.Host, job.BarChartPath,
                  [&](LineSink& out) { WriteBarChartBulletin(chart, out); });
    result.Chart = chart;
  }
  return result;
}

}  // namespace vornix::activity
