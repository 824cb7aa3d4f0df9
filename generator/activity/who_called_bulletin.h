// The who-called-yesterday bulletin: every listed call of the run in time
// order, in pages of a boxed table, closed by the counts of calls and new users.
#pragma once

#include "generator/activity/caller_list.h"
#include "platform/line_sink.h"

namespace vornix::activity {

// Writes the bulletin's lines (code page 437).
void WriteWhoCalled(const CallerList& callers, LineSink& sink);

}  // namespace vornix::activity
