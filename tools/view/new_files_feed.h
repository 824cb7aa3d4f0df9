// The Atom feed of new files (new-files.xml on the web site): one entry per
// file the history found new, with its area, name, size and description,
// dated by the day of the run that found it, the last 30 days up to the
// history's newest day. Everything escaped; the feed is UTF-8 XML.
#pragma once

#include <string>
#include <string_view>

#include "tools/view/board_history.h"

namespace vornix {

inline constexpr int kFeedDays = 30;

std::string NewFilesFeed(std::string_view siteTitle, const BoardHistory& history);

}  // namespace vornix
