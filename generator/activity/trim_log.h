// Log trimming: drops the calls older than a number of days from an activity
// log, optionally keeping the untrimmed log as a backup beside it.
//
// The trimmed text is written under the trim name (ACTIVITY.001 ->
// ACTIVVRX.001), moved to the swap name (ACTIVITY.TMP), and only then does the
// log give way: it moves to the trim name (the backup), the swap file takes
// its name, and without backup the untrimmed log is erased last. Renames never
// replace a file, so a stop at any step leaves both texts under these names
// and never a half-written file under the log's own name.
#pragma once

#include <string>
#include <string_view>

#include "common/day_number.h"
#include "common/stamp.h"
#include "platform/env.h"
#include "platform/screen.h"

namespace vornix::activity {

// The log name with the characters at positions L-6..L-4 (1-based, L its
// length) replaced by "VRX": the trimmed text, later the backup.
std::string TrimName(std::string_view logName);
// The log name with its last three characters replaced by "TMP".
std::string SwapName(std::string_view logName);
// The day days before today (1 January 1980 at the earliest): its calls stay.
CalendarDate CutoffDate(const CalendarDate& today, int days);
// The stamp of 00:00:10 on that date: calls before it are old.
PackedStamp CutoffStamp(const CalendarDate& cutoff);

// logName is the log as it was opened (log directory + the found entry's name);
// days is 1..255 and today the run's date. Writes the "Trimming to " line with
// the cutoff date to the screen.
void TrimLog(Env& env, const std::string& logName, int days, bool backup, const CalendarDate& today,
             Screen& screen);

}  // namespace vornix::activity
