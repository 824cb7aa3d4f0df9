// Reading the lines of an activity log. The BBS writes each call as a block:
//
//   ----------------------------------------------   separator ("-" first)
//   HH:MM Name of caller [..] .. Where from at .. 14400 .. MM/DD/YY   header
//   content lines: "New user added", "(CPS = 1650)", protocol and
//   activity texts, anywhere in the line
//
// Header positions (1-based, L = length): 1..2 hour, 4..5 minute, 7 up to two
// before the first "[" the name, from the first "]" + 4 up to just before the
// first " at" (or " on ") where the caller is from, L-7..L-6 month, L-4..L-3
// day, L-1..L two-digit year. Every search is a plain, case-sensitive
// substring search; the texts of the tables are all looked for in one pass
// over the line (LineMatcher).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "common/stamp.h"
#include "generator/activity/scan/caller_list.h"
#include "generator/activity/scan/line_matcher.h"

namespace vornix::activity {

// A separator line starts with "-" (an empty line is none).
inline bool IsSeparatorLine(std::string_view line) {
  return !line.empty() && line[0] == '-';
}

// A decimal number as the log and the search tables write them: blanks in
// front, an optional sign, digits and nothing after them. Nothing when the
// text is no such number or leaves the 32-bit range.
std::optional<int32_t> ReadNumber(std::string_view text);

// The header line's date and time; 0 when one of its fields is not a number.
// Years above 80 are 19xx, the others 20xx (80 is 2080).
PackedStamp ParseStamp(std::string_view line);

inline constexpr int kNoBaudEntry = -1;

// The run's search tables and what the parse derives from them once per run:
// the one-pass matcher and each baud entry's speed as a number.
class LogSearch {
 public:
  explicit LogSearch(const SearchData& search);

  const SearchData& Tables() const { return tables_; }
  const LineMatcher& Matcher() const { return matcher_; }
  // BaudOutput[i] read as a number, 0 when it is none.
  int64_t Speed(int i) const { return speeds_[size_t(i)]; }

 private:
  SearchData tables_;
  LineMatcher matcher_;
  std::array<int64_t, kBaudEntries> speeds_{};
};

struct ParsedHeader {
  int BaudIndex = kNoBaudEntry;  // 0-based baud entry, or kNoBaudEntry
  CallerEntry Entry;             // every field but NewUserMark
};

// Counts each BaudOutput text the header contains in record.BaudCalls; the
// last one found names the call's speed ("Local" when none is found).
ParsedHeader ParseHeader(std::string_view line, const LogSearch& search, NodeStats& record,
                         int node);

// Evaluates one content line of a call with baud entry baudIndex: the new-user
// mark, an accepted CPS report (below three times the entry's speed), protocol
// uses and activity counts. A CPS report whose number cannot be read, or is
// negative, is no report; its line still counts for protocols and activities.
void ParseLogLine(std::string_view line, NodeStats& record, const LogSearch& search, int baudIndex,
                  char& mark);

}  // namespace vornix::activity
