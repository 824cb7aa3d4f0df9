// One node's turn in the activity module: its statistics record in the
// configuration file, its log scan, trimming and statistics bulletin.
#pragma once

#include <string>

#include "common/node_stats.h"
#include "generator/activity/call_chart.h"
#include "generator/activity/caller_list.h"
#include "generator/activity/log_line.h"
#include "generator/activity/process_activity_logs.h"
#include "platform/config_file.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix::activity {

// What one node's turn leaves for the all-nodes bulletin.
struct NodeTurn {
  NodeStats History;   // the record as written back
  NodeStats NewCalls;  // this run's new calls
  // The record was read and written back: false when Scan is off or the
  // configuration file is too short to hold the record (then the log is
  // neither read nor trimmed).
  bool RecordWritten = false;
  // With BarChart: the calls the log holds after trimming (empty when the
  // log was not read).
  CallChart Chart;
  // The configuration file is too short to hold the node's record.
  bool RecordMissing = false;
};

// Finishes or undoes what a stopped trimming of the node's log left (the
// log need not exist), before the log is looked for; writes a line for
// each thing done. logName is log directory + "Activity." + nnn.
void RecoverNodeLog(const RunContext& run, const std::string& logName, Screen& screen);

// Processes node's log, logName (log directory + the found entry's name),
// counting before cutting: with Scan, makes sure the configuration may be
// written (a read-only one stops here) and reads the node's record; reads
// the log through once (its new calls, the who-called list, where the kept
// part starts) and closes it; merges the new calls into the record and
// writes it back in place; then trims the log when TrimDays > 0, so that a
// stop between the two loses no count; then writes the node's bulletin.
// Without Scan only the who-called list and the trimming happen, and the
// record is only read for its stamps. search is built once per run from
// job.Search.
NodeTurn ProcessNodeLog(const RunContext& run, ConfigFile& config, const ActivityJob& job,
                        const LogSearch& search, int node, const std::string& logName,
                        CallerList& callers, Screen& screen);

}  // namespace vornix::activity
