// The sample BBS's per-node activity logs ("Activity." and the three-digit
// node number). Layout of a log:
//
//   lines before the first separator (ignored by readers)
//   a separator line: its first character is "-"
//   the call's header line:
//     "HH:MM Name [level] - Place at 14400 baud on MM/DD/YY"   a remote call
//     "HH:MM Name [level] - Local on MM/DD/YY"                 a local call
//   the call's content lines, then the next separator, ...
//
// The header keeps the positions readers take apart: the time at 1..5, the
// name from 7 to two before the first "[", the place from the first "]" + 4 up
// to the first " at" (or " on " for a local call), the date as the last eight
// characters. Content lines name activities, protocols and transfers ending in
// "(CPS = n)". Calls of one node are in strictly ascending minutes.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sample/sample_sink.h"

namespace vornix::sample {

struct CallHeader {
  int hour = 0;
  int minute = 0;
  std::string name;
  std::string level;  // the text inside the brackets
  std::string place;  // ignored for a local call
  std::string baud;   // a BaudOutput text; empty for a local call
  int month = 1;
  int day = 1;
  int year = 2000;  // written as two digits
};

std::string FormatCallHeader(const CallHeader& header);

// The separator line that starts each call.
inline constexpr std::string_view kSeparatorLine =
    "------------------------------------------------------------------------";

struct NodeLogPlan {
  uint64_t seed = 1;
  int node = 1;
  int64_t calls = 0;
  // The window the calls fall in: minutes counted as SerialDay * 1440 + minute
  // of the day; calls land on distinct minutes of (lastMinute - minutes, lastMinute].
  int64_t lastMinute = 0;
  int64_t minutes = 1440;
  uint64_t users = 0;  // callers are mostly users of allusers.dat
  uint64_t files = 0;  // transferred files are named like those of allfiles.dat
};

// REQUIRES: plan.calls <= plan.minutes.
void WriteNodeLog(Sink& sink, const NodeLogPlan& plan);

}  // namespace vornix::sample
