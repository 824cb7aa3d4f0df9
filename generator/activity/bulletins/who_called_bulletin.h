// The who-called-yesterday bulletin: every listed call of the run in time
// order, in pages of a boxed table, closed by the counts of calls and new users.
#pragma once

#include "generator/activity/scan/caller_list.h"
#include "platform/line_sink.h"

namespace vornix::activity {

// Writes the bulletin's lines (code page 437). The rows are formatted in
// rounds of a bounded number of calls, each round's pieces side by side on
// up to threads threads (1: on this thread alone); the lines are the same
// for any number.
void WriteWhoCalled(const CallerList& callers, LineSink& sink, unsigned threads = 1);

}  // namespace vornix::activity
