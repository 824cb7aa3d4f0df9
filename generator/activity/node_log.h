// One node's turn in the activity module: its statistics record in the
// configuration file, its log scan, trimming and statistics bulletin.
#pragma once

#include <string>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "generator/activity/caller_list.h"
#include "platform/config_file.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix {

// Processes the log of node (whose log exists): with scan, makes sure the
// configuration may be written (a read-only one stops here), reads the node's
// record into history, counts the log's new calls into newCalls (which the
// caller has cleared), merges them into history and writes history back in
// place, then writes the node's bulletin. Without scan only the who-called
// list and the trimming happen, and the record is only read for its stamps.
// Trims the log when trimDays > 0. Returns true when the history record was
// read and written back; false when scan is off or the configuration file is
// too short to hold the record (then the log is neither read nor trimmed).
bool ProcessNodeLog(const RunContext& run, ConfigFile& config, const std::string& logName,
                    const std::string& bulletinName, const SearchData& search, NodeStats& history,
                    NodeStats& newCalls, int node, CallerList& callers, bool scan, bool backup,
                    int trimDays, Screen& screen);

}  // namespace vornix
