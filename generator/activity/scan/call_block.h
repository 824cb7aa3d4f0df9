// Splitting an activity log into calls and counting the new ones.
#pragma once

#include <string>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "generator/activity/scan/caller_list.h"
#include "generator/activity/scan/log_line.h"
#include "platform/text_reader.h"

namespace vornix::activity {

// Reads lines up to and including the next separator line, or to the end.
void SkipPastSeparator(TextReader& log);

// Which calls a run counts: those later than the node record's LastStamp as
// the run found it, whatever order the log holds them in (so the hour a clock
// repeats in autumn, or a call put back after newer ones, still counts, and
// two calls of one minute both count), and no later than the run's clock. A
// call dated after the clock (a BBS clock set wrong) is not counted yet: it
// stays in the log, does not move LastStamp, and is counted by the first run
// whose clock has passed its date.
struct CallWindow {
  PackedStamp Counted = 0;  // the record's LastStamp at the start of the run
  PackedStamp Latest = 0;   // the run's clock
  int Deferred = 0;         // calls dated after Latest, left for later
};

// The latest stamp a run at now counts: now itself.
PackedStamp LatestCountedStamp(const DateTime& now);

// What one call with a readable stamp is to a run.
enum class CallAge {
  kCounted,  // no later than window.Counted: counted before
  kNew,
  kFuture,  // new, but dated after window.Latest: left for later
};
CallAge JudgeCall(PackedStamp stamp, const CallWindow& window);

// The informative line for calls left for later: "Node 001: 3 calls dated in
// the future were left for later".
std::string FutureCallsLine(int node, int calls);

// Reads one call block, from its header line up to and including the
// separator that ends it. A new call (JudgeCall) is counted into newCalls:
// its stamp becomes LastStamp when it is the latest counted (and SinceStamp
// when that is 0), its header and (unless it is a "Local" call) its content
// lines are counted, and a call with a recognised speed goes into callers.
// A call dated in the future is counted in window.Deferred; it and any other
// block are passed over whole. Returns the stamp of the block's header line
// (0 when it has none that can be read), new or not, for the bar chart.
PackedStamp ReadCallBlock(TextReader& log, const LogSearch& search, NodeStats& newCalls, int node,
                          CallerList& callers, CallWindow& window);

}  // namespace vornix::activity
