// The board's history as the web site shows it, gathered from the day
// documents that vornix --history keeps (see generator/history/history_day.h):
// calls per day and per hour, new users, new files and the listing's
// download total per day. Pure: the documents come in as text.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/day_number.h"

namespace vornix {

// A new file as the feed shows it. Texts are UTF-8.
struct FeedFile {
  CalendarDate day;  // the run that found it
  int area = 0;
  std::string areaName;
  std::string file;
  int64_t bytes = 0;
  std::string description;
};

struct BoardHistory {
  // The newest document's day: the site's "today".
  std::optional<CalendarDate> lastDay;
  // Day numbers (DayNumber) -> figures. A day missing from a map is a day
  // without data, not a day of zero.
  std::map<int, int64_t> callsPerDay;
  std::map<int, std::array<int64_t, 24>> hoursPerDay;
  std::map<int, int64_t> newUsersPerDay;   // by the day of the call
  std::map<int, int64_t> uploadsPerDay;    // files new in the run of that day
  std::map<int, int64_t> downloadsPerDay;  // growth of the listing's downloads since the run before
  std::vector<FeedFile> newFiles;          // oldest day first
};

// documents: each day's date and text, oldest first. Documents that are not
// JSON objects, or lack a part, add nothing of it.
BoardHistory ReadBoardHistory(const std::vector<std::pair<CalendarDate, std::string>>& documents);

}  // namespace vornix
