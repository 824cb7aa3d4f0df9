// The activity module: per-node log scan, statistics records, trimming, the
// statistics bulletins, the who-called-yesterday bulletin and the bar chart.
#pragma once

#include "generator/activity/activity_job.h"
#include "platform/config_file.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix::activity {

class LogReadAhead;

// config is the run's open configuration, whose node records the module reads
// and writes. For each selected node in turn: what a stopped trimming left is
// finished or undone, then the log is read, the record written, the log
// trimmed and the node's bulletin written; then the all-nodes and the
// who-called bulletins and the bar chart.
//
// readAhead holds the logs as read ahead for the same job (StartLogReadAhead,
// started by the caller while the run did other work); with nullptr each
// log is read at its node's turn.
ActivityResult ProcessActivityLogs(const RunContext& run, ConfigFile& config,
                                   const ActivityJob& job, LogReadAhead* readAhead, Screen& screen);

}  // namespace vornix::activity
