// The lines of the who-called-yesterday bulletin: its table heading, and the rows
// of the calls with the page breaks between them, formatted a piece of the
// list at a time so that pieces can be formatted side by side.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "generator/activity/scan/caller_list.h"

namespace vornix::activity {

// The table's heading, under the frame's top line (bulletin_frame.h).
inline constexpr std::string_view kWhoCalledHeading =
    " @1F@│@1A@ New Time  Who                      From                     Node  Baud @1F@ │@07@"_cp437;

// Appends to out, each line followed by CR LF, the rows of the count calls
// of callers from position from (0-based) on: call number from + 1 of the
// bulletin first. Before every 16th call (16, 32, ...) the page ends and a
// new one begins, so the first page holds 15 calls and every later page 16.
// Returns how many of the calls added a new user.
// REQUIRES: callers was looked at since its last insert (see CallerList::at).
size_t AppendWhoCalledRows(const CallerList& callers, size_t from, size_t count, std::string& out);

}  // namespace vornix::activity
