// Splitting an activity log into calls and counting the new ones.
#pragma once

#include "common/node_stats.h"
#include "common/search_data.h"
#include "generator/activity/caller_list.h"
#include "platform/text_reader.h"

namespace vornix::activity {

// Reads lines up to and including the next separator line, or to the end.
void SkipPastSeparator(TextReader& log);

// Reads one call block, from its header line up to and including the
// separator that ends it. A call dated later than newCalls.LastStamp is new:
// it moves the stamps, its header and (unless it is a "Local" call) its
// content lines are counted into newCalls, and a call with a recognised speed
// goes into callers. Any other block is passed over whole. Returns the stamp
// of the block's header line (0 when it has none that can be read), new or
// not, for the bar chart.
PackedStamp ReadCallBlock(TextReader& log, const SearchData& search, NodeStats& newCalls, int node,
                          CallerList& callers);

}  // namespace vornix::activity
