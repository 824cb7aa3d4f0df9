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

// Calls dated after Latest (more than a day after the run's clock: a BBS
// clock set wrong) are not counted yet. They stay in the log and do not move
// LastStamp, so the calls after them still count, and each is counted by the
// first run whose clock has come within a day of its date.
struct FutureCalls {
  PackedStamp Latest;
  int Seen = 0;  // calls left for later
};

// The latest stamp a run at now counts: now plus one day.
PackedStamp LatestCountedStamp(const DateTime& now);

// What one call with a readable stamp is to a run.
enum class CallAge {
  kCounted,  // no later than lastStamp: counted before
  kNew,
  kFuture,  // new, but dated after latest: left for later
};
CallAge JudgeCall(PackedStamp stamp, PackedStamp lastStamp, PackedStamp latest);

// The informative line for calls left for later: "Node 001: 3 calls dated in
// the future were left for later".
std::string FutureCallsLine(int node, int calls);

// Reads one call block, from its header line up to and including the
// separator that ends it. A new call (JudgeCall) moves the stamps, its header
// and (unless it is a "Local" call) its content lines are counted into
// newCalls, and a call with a recognised speed goes into callers. A call
// dated in the future is counted in future.Seen; it and any other block are
// passed over whole. Returns the stamp of the block's header line (0 when it
// has none that can be read), new or not, for the bar chart.
PackedStamp ReadCallBlock(TextReader& log, const LogSearch& search, NodeStats& newCalls, int node,
                          CallerList& callers, FutureCalls& future);

}  // namespace vornix::activity
