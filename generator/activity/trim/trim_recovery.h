// Finishing or undoing a trimming that was stopped (kill -9, a power loss
// after the last fsync), by the names it left, before the node's log is read.
//
// Calls are counted by their stamp (newer than the record's last counted
// call), so putting an untrimmed text back never counts a call twice, while
// losing a text loses its calls: recovery never removes a file that could
// be the only copy of a text. What it cannot place is renamed to
// "<name>.kept" and reported.
//
// This program's own trimming (names of log_trimmer.h, beside the real log):
// - the note ACTIVVRJ.001 and the log is still the old file: the swap did not
//   happen; ACTIVVRN.001 (a partial or whole trimmed text) and ACTIVVRO.001
//   (a second name of the log) go.
// - the note and the log is another file: the swap happened. What reached
//   the old log (ACTIVVRO.001 or, once placed, the backup) past the copied
//   size is appended to the log, unless it is there already; then the old
//   log becomes the backup, or goes, as the trim would have done.
// - ACTIVVRN.001 or ACTIVVRO.001 without a note: removed when the log is
//   there (a partial text; a second name of the log), else put back as the
//   log (ACTIVVRO.001) or kept (ACTIVVRN.001).
//
// The sequence of earlier versions (beside the log's name: the trimmed text
// written under ACTIVVRX.001, moved to the shared swap name ACTIVITY.TMP,
// the log moved to ACTIVVRX.001, ACTIVITY.TMP moved to the log's name):
// - the log missing and ACTIVVRX.001 there: it is the untrimmed log (or the
//   backup of a log that went); it is put back under the log's name.
// - ACTIVITY.TMP there: removed when empty or when it is the trimmed form of
//   a log or backup beside it (their text ends with its text after its first
//   line); kept as ACTIVITY.TMP.kept otherwise, for it may be the only copy
//   of a node's trimmed log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generator/activity/trim/log_trimmer.h"
#include "platform/env.h"

namespace vornix::activity {

struct RecoveryReport {
  // Informative lines, one for each thing finished, undone, put back or kept.
  std::vector<std::string> lines;
  // A trim stopped after its swap was finished: the log holds its trimmed
  // text and the backup (with Backup Logs) its untrimmed log.
  bool trimFinished = false;
};

// Recovers what a stopped trimming of files.log left, with the files of
// env; files.log need not exist. A failed file operation throws IoError and
// leaves a state this function recovers from when called again.
// REQUIRES: the log is not open in this process.
RecoveryReport RecoverTrim(Env& env, const TrimFiles& files, const TrimOptions& options = {});

// "<path>.kept", or "<path>.kept2" and so on when that name is taken.
std::string KeptName(Env& env, const std::string& hostPath);

// True for a line of the report that asks the sysop to act: a file that
// may hold the only copy of calls was kept under a ".kept" name.
bool IsKeptLine(std::string_view line);

}  // namespace vornix::activity
