// The trends page of the web site (trends.html) and the index's small chart,
// drawn as SVG from the board's history: no script, nothing fetched. Each
// chart has its figures beside it as a table for screen readers. A day or
// month without data is drawn as such (a low grey mark), not as zero.
#pragma once

#include <string>
#include <string_view>

#include "tools/view/board_history.h"

namespace vornix {

inline constexpr std::string_view kTrendsPageName = "trends.html";
inline constexpr std::string_view kFeedName = "new-files.xml";

// The whole page: calls per day over the last 90 days, calls per month over
// the last 24 months, new users per month, uploads and downloads per month
// (a chart each), the busiest hours over the last 30 days.
std::string TrendsPage(std::string_view siteTitle, const BoardHistory& history);

// For the index: the last 30 days' calls, small, linking the trends page and
// the feed of new files.
std::string TrendsSummary(const BoardHistory& history);

}  // namespace vornix
