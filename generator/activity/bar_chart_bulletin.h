// The bar-chart bulletin: calls per hour of the day and per day of the last
// two weeks, drawn with code page 437 blocks in the BBS's colour codes, framed
// and footed like the who-called bulletin, on one 80 x 25 screen.
#pragma once

#include <functional>
#include <string_view>

#include "generator/activity/call_chart.h"

namespace vornix {

// Writes the bulletin's lines (without line ends) to line.
void WriteBarChartBulletin(const CallChart& chart,
                           const std::function<void(std::string_view)>& line);

}  // namespace vornix
