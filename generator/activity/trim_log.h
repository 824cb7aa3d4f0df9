// Log trimming: drops the calls older than a number of days from an activity
// log, optionally keeping the untrimmed log as a backup beside it.
#pragma once

#include <string>

#include "platform/screen.h"

namespace vornix {

// logName is the log as it was opened (log directory + the found entry's name);
// days is 1..255. Writes the "Trimming to " line to the screen.
void TrimLog(const std::string& logName, int days, bool backup, Screen& screen);

}  // namespace vornix
