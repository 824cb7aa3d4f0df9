#include "generator/activity/scan/call_block.h"

#include <string>

#include "common/text.h"
#include "generator/activity/scan/log_line.h"

namespace vornix::activity {

PackedStamp LatestCountedStamp(const DateTime& now) {
  return PackStamp(now);
}

CallAge JudgeCall(PackedStamp stamp, const CallWindow& window) {
  if (!StampBefore(window.Counted, stamp)) return CallAge::kCounted;
  return StampBefore(window.Latest, stamp) ? CallAge::kFuture : CallAge::kNew;
}

std::string FutureCallsLine(int node, int calls) {
  return "Node " + PadLeft(node, 3, '0') + ": " + std::to_string(calls) +
         (calls == 1 ? " call dated in the future was" : " calls dated in the future were") +
         " left for later";
}

void SkipPastSeparator(TextReader& log) {
  std::string line;
  while (!log.AtEnd()) {
    log.ReadLineInto(line);
    if (IsSeparatorLine(line)) return;
  }
}

PackedStamp ReadCallBlock(TextReader& log, const LogSearch& search, NodeStats& newCalls, int node,
                          CallerList& callers, CallWindow& window) {
  if (log.AtEnd()) return 0;
  std::string header = log.ReadLine();
  PackedStamp stamp = ParseStamp(header);
  if (header.find('[') == std::string::npos) {
    SkipPastSeparator(log);
    return stamp;
  }
  // Calls dated no later than the record's last counted call when the run
  // began were counted before (or cannot be dated at all); calls dated in the
  // future wait for their date.
  const CallAge age = stamp == 0 ? CallAge::kCounted : JudgeCall(stamp, window);
  if (age != CallAge::kNew) {
    if (age == CallAge::kFuture) ++window.Deferred;
    SkipPastSeparator(log);
    return stamp;
  }
  if (StampBefore(newCalls.LastStamp, stamp)) newCalls.LastStamp = stamp;
  if (newCalls.SinceStamp == 0) newCalls.SinceStamp = stamp;

  ParsedHeader parsed = ParseHeader(header, search, newCalls, node);
  char mark = ' ';
  // A call with no recognised speed is a local logon: its lines are not evaluated.
  bool evaluate = parsed.Entry.BaudText.view() != "Local";
  // One buffer for all the block's lines.
  std::string line;
  while (!log.AtEnd()) {
    log.ReadLineInto(line);
    if (IsSeparatorLine(line)) break;
    if (evaluate) ParseLogLine(line, newCalls, search, parsed.BaudIndex, mark);
  }
  if (parsed.BaudIndex != kNoBaudEntry) {
    parsed.Entry.NewUserMark = mark;
    InsertCaller(callers, stamp, parsed.Entry);
  }
  return stamp;
}

}  // namespace vornix::activity
