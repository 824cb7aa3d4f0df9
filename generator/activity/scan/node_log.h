// One node's turn in the activity module: its statistics record in the
// configuration file, its log scan, trimming and statistics bulletin.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "common/node_stats.h"
#include "generator/activity/activity_job.h"
#include "generator/activity/scan/call_chart.h"
#include "generator/activity/scan/caller_list.h"
#include "generator/activity/scan/log_line.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_recovery.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/config_file.h"
#include "platform/live_file.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix::activity {

class BackgroundSteps;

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

// What reading one node's log yields, before anything is written: the new
// calls counted against the record's stamps, the node's share of the callers
// list, the bar chart's share and where the trimming's kept part starts.
// Reading changes no file, so logs may be read ahead on other threads while
// the nodes before them are written (log_read_ahead.h).
struct NodeRead {
  std::string LogName;            // the log read: log directory + entry name
  FileId File;                    // the file read (0/0 when it could not be opened)
  NodeStats Stamps;               // the record's SinceStamp and LastStamp the calls were judged by
  NodeStats NewCalls;             // before FinishDayAverages
  CallerList Callers;             // the node's listed calls, in log order
  CallChart Chart;                // with BarChart
  int FutureSeen = 0;             // calls dated in the future, left for later
  std::optional<KeptStart> Kept;  // with trimming
  std::exception_ptr Failure;     // the read stopped with this; the rest is not to be used
};

// Reads node's log, logName, through once, judging its calls by the record's
// stamps (only SinceStamp and LastStamp are used). Throws only what the
// caller's own stop would; a failed read is returned in Failure.
NodeRead ReadNodeLog(const RunContext& run, const ActivityJob& job, const LogSearch& search,
                     int node, const std::string& logName, const NodeStats& stamps);

// The name a node's log is looked for under: logDir + "Activity." + nnn.
std::string NodeLogName(const std::string& logDir, int node);

// Finishes or undoes what a stopped trimming of the node's log left (the
// log need not exist), before the log is looked for; writes a line for
// each thing done (report.lines, empty when it did nothing). logName is log
// directory + "Activity." + nnn.
RecoveryReport RecoverNodeLog(const RunContext& run, const std::string& logName, Screen& screen);

// The line for a trim that did not simply succeed, if any: a warning for a
// log left untrimmed, an informative line for an old copy still open.
void ReportTrimOutcome(TrimOutcome outcome, const std::string& logName, Screen& screen);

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
//
// ahead is the log as read ahead of this turn, if it was: it stands for the
// read when it is of the same log file, judged by the same stamps; else the
// log is read now. A failure of the read ahead stops the turn where the read
// would have (after the record is read).
//
// With background, the trim's steps after its swap and the bulletin's flush
// and rename are handed to it, to finish while the later turns go on; else
// they are done here. With trimmedAlready (the recovery at this turn
// finished a trim stopped after its swap: that trim is this run's), the log
// is not trimmed again, so that the backup it left stays until the next
// run.
NodeTurn ProcessNodeLog(const RunContext& run, ConfigFile& config, const ActivityJob& job,
                        const LogSearch& search, int node, const std::string& logName,
                        CallerList& callers, Screen& screen, NodeRead* ahead = nullptr,
                        BackgroundSteps* background = nullptr, bool trimmedAlready = false);

}  // namespace vornix::activity
