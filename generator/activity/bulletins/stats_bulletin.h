// The statistics bulletin of one node, or of all nodes together: a boxed
// 24-line table of the new calls ("24Hr"), CPS, history and per-day averages.
// Down its right edge run, one character per line, the date the history began
// and a side label.
#pragma once

#include <string>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "common/stamp.h"
#include "platform/line_sink.h"

namespace vornix::activity {

// Whole days of history for the per-day averages: the calendar days from the
// date of since to the date of now, less one when now's packed time of day
// plus 10000 (4 h 56 min 32 s) is still below since's, and at least 1.
int32_t DayCount(PackedStamp now, PackedStamp since);

// "Since Mar 05 1992" (17 characters); kNoHistoryText when since is 0.
std::string SinceText(PackedStamp since);
inline constexpr std::string_view kNoHistoryText = "No calls counted ";

// The 19 characters down the rightmost column, lines 3 to 21.
inline constexpr std::string_view kSideLabel = " Vornix Statistics ";

// Writes the 24 lines of the bulletin. number is the node number, or for the
// all-nodes bulletin the count of nodes in the totals; now is the run's time.
void WriteStatsBulletin(LineSink& sink, const NodeStats& newCalls, const NodeStats& history,
                        const SearchData& search, int number, bool allNodes, PackedStamp now);

}  // namespace vornix::activity
