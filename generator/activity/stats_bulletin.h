// The statistics bulletin of one node, or of all nodes together: a boxed
// 24-line table of the new calls ("24Hr"), CPS, history and per-day averages.
#pragma once

#include <string>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "common/stamp.h"

namespace vornix {

// The current date and time as a PackedStamp (seconds included).
PackedStamp NowStamp();

// number is the node number, or for the all-nodes bulletin the count of nodes
// that went into the totals.
void WriteStatsBulletin(const std::string& bulletinName, const NodeStats& newCalls,
                        const NodeStats& history, const SearchData& search, int number,
                        bool allNodes);

}  // namespace vornix
