// One day of the board's history: the document a complete run keeps as
// DIR/YYYY-MM-DD.json. It is the run's --json document with one more part,
// "history", holding what later runs and the web site need and the bulletins
// do not show:
//   calls_per_day   the calls the logs held, per day they fully covered
//                   within the bar chart's days, with the hours of each day
//   listed_files    every file of today's listing (area, file, bytes), for
//                   the next run to tell which files are new
//   new_files       the files new since the previous day's document, with
//                   their area names and descriptions
// Each part only when the run computed it. Texts are UTF-8 as in --json.
// Everything here is pure: documents in and out as text.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/day_number.h"
#include "generator/report/run_report.h"

namespace vornix::history {

// A file of the listing. Texts are code page 437 as the BBS files hold them.
struct ListedFile {
  uint32_t Record = 0;  // its record in allfiles.dat: a later one was added later
  int Area = 0;
  std::string AreaName;
  std::string FileName;
  int64_t Bytes = 0;
  std::string Description;
};

// The calls of one day, all nodes together, and per hour of that day.
struct DayCalls {
  CalendarDate Date;
  int64_t Calls = 0;
  std::array<int64_t, 24> PerHour{};
};

// What the history adds to the run's report.
struct DayFacts {
  std::optional<std::vector<DayCalls>> CallsPerDay;  // the days the logs fully covered
  std::optional<std::vector<ListedFile>> Listed;     // with the file listing
  std::optional<std::vector<ListedFile>> NewFiles;   // with the listing and a previous one
};

// Which files a listing held: area, file name (UTF-8) and size.
using FileKey = std::tuple<int, std::string, int64_t>;
using FileKeys = std::set<FileKey>;

FileKey KeyOf(const ListedFile& file);

// The day's document.
std::string HistoryDayJson(const report::RunReport& report, const DayFacts& facts);

// "2027-01-03.json" for that day; DayOfName reads such a name back (nothing
// for any other name).
std::string DayFileName(const CalendarDate& date);
std::optional<CalendarDate> DayOfName(std::string_view name);

// The files a day's document listed, or nothing when it holds no listing (or
// is not a document this program wrote).
std::optional<FileKeys> ListedFilesOf(std::string_view document);

// Today's files that the previous listing did not hold (same area and name,
// and the same size: a file that changed its size is new), newest first:
// grouped by area, the area of the newest file first, each area's files
// newest first.
std::vector<ListedFile> FindNewFiles(const std::vector<ListedFile>& today,
                                     const FileKeys& previous);

// The calls per day a document holds: day number -> calls and hours.
std::map<int, DayCalls> CallsPerDayOf(std::string_view document);

}  // namespace vornix::history
