// The bar-chart bulletin: calls per hour of the day and per day of the last
// two weeks, drawn with code page 437 blocks in the BBS's colour codes, framed
// and footed like the who-called bulletin, on one 80 x 25 screen.
#pragma once

#include "generator/activity/scan/call_chart.h"
#include "platform/line_sink.h"

namespace vornix::activity {

// Writes the bulletin's lines (code page 437).
void WriteBarChartBulletin(const CallChart& chart, LineSink& sink);

}  // namespace vornix::activity
