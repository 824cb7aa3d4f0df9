#include "generator/activity/node_log.h"

#include "common/text.h"
#include "generator/activity/call_block.h"
#include "generator/activity/kept_calls_chart.h"
#include "generator/activity/stats_bulletin.h"
#include "generator/activity/trim_log.h"
#include "platform/bulletin_writer.h"
#include "platform/file.h"
#include "platform/text_reader.h"

namespace vornix::activity {

namespace {

constexpr std::string_view kCriticalError = "Critical Error.  Config file not set up correctly!";

}  // namespace

NodeTurn ProcessNodeLog(const RunContext& run, ConfigFile& config, const ActivityJob& job, int node,
                        const std::string& logName, CallerList& callers, Screen& screen) {
  NodeTurn turn;
  NodeStats& history = turn.History;
  NodeStats& newCalls = turn.NewCalls;
  if (job.Scan) {
    config.EnsureWritable();
    if (!config.HoldsNode(node)) {
      screen.WarningLine(kCriticalError);
      return turn;
    }
    history = config.ReadNode(node);
    newCalls.SinceStamp = history.SinceStamp;
    newCalls.LastStamp = history.LastStamp;
  } else {
    // Without scan the record stays untouched, but its two stamps still decide
    // which calls are new for the who-called list; a missing record counts as 0.
    const NodeStats stamps = config.ReadNodeStamps(node);
    newCalls.SinceStamp = stamps.SinceStamp;
    newCalls.LastStamp = stamps.LastStamp;
  }

  TextReader log(run.Host.Open(logName, Access::kRead));
  // Whatever comes before the first separator belongs to no call.
  SkipPastSeparator(log);
  // The bar chart counts the calls that stay after the trimming below.
  KeptCallsChart chart(run.Now,
                       job.TrimDays > 0 ? CutoffStamp(CutoffDate(run.Today(), job.TrimDays)) : 0);
  FutureCalls future{LatestCountedStamp(run.Now)};
  while (!log.AtEnd()) {
    const PackedStamp header = ReadCallBlock(log, job.Search, newCalls, node, callers, future);
    if (job.BarChart) chart.Header(header);
  }
  log.Close();
  if (job.BarChart) turn.Chart = chart.chart();
  if (future.Seen > 0) screen.InfoLine(FutureCallsLine(node, future.Seen));

  // The log is read completely before it is trimmed.
  if (job.TrimDays > 0) {
    TrimLog(run.Host, logName, job.TrimDays, job.Backup, run.Today(), screen);
  }
  if (!job.Scan) return turn;

  FinishDayAverages(newCalls);
  MergeNodeStats(newCalls, history);
  // The record is written back before the bulletin, so its history columns
  // include this run.
  config.WriteNode(node, history);
  turn.RecordWritten = true;
  WriteBulletin(run.Host, job.BulletinStem + PadLeft(node, 3, '0') + ".BBS", [&](LineSink& out) {
    WriteStatsBulletin(out, newCalls, history, job.Search, node, false, PackStamp(run.Now));
  });
  return turn;
}

}  // namespace vornix::activity
