#include "generator/activity/scan/node_log.h"

#include <memory>
#include <new>
#include <optional>

#include "common/text.h"
#include "generator/activity/background_steps.h"
#include "generator/activity/bulletins/stats_bulletin.h"
#include "generator/activity/scan/call_block.h"
#include "generator/activity/scan/kept_calls_chart.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_recovery.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/bulletin_writer.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/live_file.h"
#include "platform/reading_scope.h"
#include "platform/text_reader.h"

namespace vornix::activity {

namespace {

constexpr std::string_view kCriticalError = "Critical Error.  Config file not set up correctly!";

}  // namespace

std::string NodeLogName(const std::string& logDir, int node) {
  return logDir + "Activity." + PadLeft(node, 3, '0');
}

RecoveryReport RecoverNodeLog(const RunContext& run, const std::string& logName, Screen& screen) {
  const RecoveryReport report = RecoverTrim(run.Host, TrimFilesFor(logName));
  for (const std::string& line : report.lines) {
    // A kept file waits for the sysop; the rest was done without one.
    if (IsKeptLine(line)) {
      screen.WarningLine(line);
    } else {
      screen.InfoLine(line);
    }
  }
  return report;
}

NodeRead ReadNodeLog(const RunContext& run, const ActivityJob& job, const LogSearch& search,
                     int node, const std::string& logName, const NodeStats& stamps) {
  NodeRead read;
  read.LogName = logName;
  read.Stamps.SinceStamp = stamps.SinceStamp;
  read.Stamps.LastStamp = stamps.LastStamp;
  read.NewCalls.SinceStamp = stamps.SinceStamp;
  read.NewCalls.LastStamp = stamps.LastStamp;
  const bool trim = job.TrimDays > 0;
  const PackedStamp cutoff = CutoffStamp(CutoffDate(run.Today(), job.TrimDays));
  try {
    // The log is read once, and closed before it is trimmed: the trimming
    // must be the only one to have it open.
    TextReader log(run.Host.Open(logName, Access::kRead));
    if (std::optional<FileFacts> facts = run.Host.FactsOfOpenFile(log.file())) {
      read.File = facts->id;
    }
    KeptCallFinder finder(cutoff);
    bool found = false;
    if (trim) {
      // The kept part's start is looked for in the same bytes as they are read.
      log.SetTap([&](std::string_view bytes) {
        if (!found) found = finder.Feed(bytes);
      });
    }
    // Whatever comes before the first separator belongs to no call.
    SkipPastSeparator(log);
    // The bar chart counts the calls that stay after the trimming below.
    KeptCallsChart chart(run.Now, trim ? cutoff : 0);
    CallWindow window{stamps.LastStamp, LatestCountedStamp(run.Now)};
    while (!log.AtEnd()) {
      const PackedStamp header =
          ReadCallBlock(log, search, read.NewCalls, node, read.Callers, window);
      if (job.ChartCounted()) chart.Header(header);
    }
    log.Close();
    if (job.ChartCounted()) read.Chart = chart.chart();
    read.FutureSeen = window.Deferred;
    // The parse stops at a Ctrl-Z, where the finder has its answer too; else
    // the finder has seen every byte.
    if (trim) read.Kept = finder.Finish();
  } catch (...) {
    read.Failure = std::current_exception();
    read.Callers = CallerList();  // what was read of it is given back at once
  }
  return read;
}

namespace {

// The read ahead stands for this turn's read: the same log file, judged by
// the same stamps. A read that failed before it had the file open counts as
// this log's when the name is the same.
bool ReadStandsFor(Env& env, const NodeRead& ahead, const std::string& logName,
                   const NodeStats& stamps) {
  if (ahead.LogName != logName || ahead.Stamps.SinceStamp != stamps.SinceStamp ||
      ahead.Stamps.LastStamp != stamps.LastStamp) {
    return false;
  }
  if (ahead.File == FileId{}) return ahead.Failure != nullptr;
  std::optional<FileFacts> now = env.FactsOf(env.HostPath(logName));
  return now && now->id == ahead.File;
}

}  // namespace

void ReportTrimOutcome(TrimOutcome outcome, const std::string& logName, Screen& screen) {
  std::optional<std::string> line = TrimOutcomeLine(outcome, logName);
  if (!line) return;
  // A log left untrimmed is a warning: one in use or changing is tried
  // again by the next run, an owner this user may not set or a name in
  // the way stays until the sysop sees to it. An old copy still open is
  // ended by the next run.
  if (outcome != TrimOutcome::kOldLogStillOpen) {
    screen.WarningLine(*line);
  } else {
    screen.InfoLine(*line);
  }
}

NodeTurn ProcessNodeLog(const RunContext& run, ConfigFile& config, const ActivityJob& job,
                        const LogSearch& search, int node, const std::string& logName,
                        CallerList& callers, Screen& screen, NodeRead* ahead,
                        BackgroundSteps* background, bool trimmedAlready) {
  NodeTurn turn;
  NodeStats& history = turn.History;
  NodeStats stamps;
  if (job.Scan) {
    config.EnsureWritable();
    if (!config.HoldsNode(node)) {
      screen.WarningLine(kCriticalError);
      turn.RecordMissing = true;
      return turn;
    }
    history = config.ReadNode(node);
    stamps = history;
  } else {
    // Without scan the record stays untouched, but its two stamps still decide
    // which calls are new for the who-called list; a missing record counts as 0.
    stamps = config.ReadNodeStamps(node);
  }

  NodeRead read = ahead && ReadStandsFor(run.Host, *ahead, logName, stamps)
                      ? std::move(*ahead)
                      : ReadNodeLog(run, job, search, node, logName, stamps);
  if (read.Failure) {
    try {
      std::rethrow_exception(read.Failure);
    } catch (const std::bad_alloc&) {
      // Read on another thread: the report names this log.
      NoteMemoryRanOutIn(run.Host.HostPath(logName));
      throw;
    }
  }
  NodeStats& newCalls = turn.NewCalls;
  newCalls = read.NewCalls;
  callers.Absorb(std::move(read.Callers));
  if (job.ChartCounted()) turn.Chart = read.Chart;
  // A call dated ahead of the clock tells of a BBS clock set wrong.
  if (read.FutureSeen > 0) screen.WarningLine(FutureCallsLine(node, read.FutureSeen));

  const bool trim = job.TrimDays > 0 && !trimmedAlready;
  const CalendarDate cutoffDate = CutoffDate(run.Today(), job.TrimDays);
  TrimRequest request;
  request.files = TrimFilesFor(logName);
  request.cutoff = CutoffStamp(cutoffDate);
  request.backup = job.Backup;
  request.keptStart = read.Kept;
  request.keptStartOf = read.File;

  if (job.Scan) {
    FinishDayAverages(newCalls);
    MergeNodeStats(newCalls, history);
    // Counted before cut: the record holds every call the log held when it
    // was read before any call goes.
    config.WriteNode(node, history);
    turn.RecordWritten = true;
  }

  if (trim) {
    screen.InfoLine("Trimming to " + DateText(cutoffDate));
    StartedTrim started = StartTrim(run.Host, request);
    if (!started.swapped) {
      ReportTrimOutcome(started.result.outcome, logName, screen);
    } else if (background) {
      background->FinishTrim(logName, std::move(*started.swapped));
    } else {
      ReportTrimOutcome(started.swapped->Finish().outcome, logName, screen);
    }
  }

  if (job.Scan) {
    // The record is written back before the bulletin, so its history columns
    // include this run.
    auto bulletin =
        std::make_unique<BulletinWriter>(run.Host, NodeBulletinName(job.BulletinStem, node));
    WriteStatsBulletin(*bulletin, newCalls, history, job.Search, node, false, PackStamp(run.Now));
    if (background) {
      background->CloseBulletin(std::move(bulletin));
    } else {
      bulletin->Close();
    }
  }
  return turn;
}

}  // namespace vornix::activity
