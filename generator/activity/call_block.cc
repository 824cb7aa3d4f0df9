#include "generator/activity/call_block.h"

#include <string>

#include "generator/activity/log_line.h"

namespace vornix::activity {

void SkipPastSeparator(TextReader& log) {
  std::string line;
  while (!log.AtEnd()) {
    log.ReadLineInto(line);
    if (IsSeparatorLine(line)) return;
  }
}

PackedStamp ReadCallBlock(TextReader& log, const SearchData& search, NodeStats& newCalls, int node,
                          CallerList& callers) {
  if (log.AtEnd()) return 0;
  std::string header = log.ReadLine();
  PackedStamp stamp = ParseStamp(header);
  if (header.find('[') == std::string::npos) {
    SkipPastSeparator(log);
    return stamp;
  }
  // Calls dated no later than the last one counted were counted before (or
  // cannot be dated at all).
  if (stamp == 0 || stamp <= newCalls.LastStamp) {
    SkipPastSeparator(log);
    return stamp;
  }
  newCalls.LastStamp = stamp;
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
