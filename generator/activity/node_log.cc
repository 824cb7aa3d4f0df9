#include "generator/activity/node_log.h"

#include "generator/activity/call_block.h"
#include "generator/activity/stats_bulletin.h"
#include "generator/activity/trim_log.h"
#include "platform/file.h"

namespace vornix {

namespace {

constexpr std::string_view kCriticalError = "Critical Error.  Config file not set up correctly!";

}  // namespace

bool ProcessNodeLog(const RunContext& run, ConfigFile& config, const std::string& logName,
                    const std::string& bulletinName, const SearchData& search, NodeStats& history,
                    NodeStats& newCalls, int node, CallerList& callers, bool scan, bool backup,
                    int trimDays, Screen& screen) {
  if (scan) {
    config.EnsureWritable();
    if (!config.HoldsNode(node)) {
      screen.InfoLine(kCriticalError);
      return false;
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

  TextReader log(run.env.Open(logName, Access::kRead));
  // Whatever comes before the first separator belongs to no call.
  SkipPastSeparator(log);
  while (!log.AtEnd()) ReadCallBlock(log, search, newCalls, node, callers);
  log.Close();

  // The log is read completely before it is trimmed.
  if (trimDays > 0) TrimLog(run.env, logName, trimDays, backup, run.today(), screen);
  if (!scan) return false;

  FinishDayAverages(newCalls);
  MergeNodeStats(newCalls, history);
  // The record is written back before the bulletin, so its history columns
  // include this run.
  config.WriteNode(node, history);
  WriteStatsBulletin(run.env, bulletinName, newCalls, history, search, node, false,
                     PackStamp(run.now));
  return true;
}

}  // namespace vornix
