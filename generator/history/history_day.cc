/*
 * Converts between the facts of one day and the JSON text kept for it, in both directions.
 * HistoryDayJson extends the run's report with a "history" object, and ListedFilesOf and
 * CallsPerDayOf read parts of that object back from earlier documents. The readers tolerate
 * damage: a broken document yields nothing, and a malformed entry is skipped without spoiling the
 * rest. KeyOf ties the two sides together, since FindNewFiles compares today's files with the keys
 * an earlier document gave.
 */
#include "generator/history/history_day.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/cp437.h"

namespace vornix::history {

namespace {

using nlohmann::ordered_json;

std::string Utf8(std::string_view cp437) {
  return Cp437ToUtf8(cp437, false);
}

std::string TwoDigits(int value) {
  return {char('0' + value / 10 % 10), char('0' + value % 10)};
}

std::string IsoDate(const CalendarDate& d) {
  return std::to_string(d.Year) + "-" + TwoDigits(d.Month) + "-" + TwoDigits(d.Day);
}

// Takes exactly ten characters and checks the digits one by one, so signs and blanks are refused,
// and "2027-1-03" fails on its length.
std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8};
  const size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  // The month is range-checked before DayNumber sees it; the round trip then catches days a month
  // does not have, as 2027-02-30 does not come back as itself.
  const CalendarDate date{parts[0], parts[1], parts[2]};
  // Only real days of the years the BBS's stamps can hold.
  if (date.Year < 1980 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
      DateOfDay(DayNumber(date)) != date) {
    return std::nullopt;
  }
  return date;
}

// Parses without exceptions: malformed text comes back as a discarded value and ends as nullopt.
// Anything but an object is refused too, so callers can look up members by name.
std::optional<ordered_json> Parse(std::string_view document) {
  ordered_json doc = ordered_json::parse(document, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  return doc;
}

ordered_json FileJson(const ListedFile& f) {
  return {{"area", f.Area},
          {"area_name", Utf8(f.AreaName)},
          {"file", Utf8(f.FileName)},
          {"bytes", f.Bytes},
          {"description", Utf8(f.Description)}};
}

}  // namespace

// The name is converted to UTF-8 because the keys read from a document hold it that way; left in
// code page 437, a name with an accented letter would not match and its file would look new in
// each run.
FileKey KeyOf(const ListedFile& file) {
  return {file.Area, Utf8(file.FileName), file.Bytes};
}

std::string HistoryDayJson(const report::RunReport& report, const DayFacts& facts) {
  ordered_json doc = ordered_json::parse(report::RunReportJson(report));
  ordered_json part = ordered_json::object();
  // An absent fact leaves its key out, while a present but empty one writes []. ListedFilesOf
  // keeps the two apart: a missing listed_files gives nullopt, an empty one gives an empty set,
  // against which all of today's files are new.
  if (facts.CallsPerDay) {
    ordered_json days = ordered_json::array();
    for (const DayCalls& d : *facts.CallsPerDay) {
      days.push_back({{"date", IsoDate(d.Date)}, {"calls", d.Calls}, {"hours", d.PerHour}});
    }
    part["calls_per_day"] = days;
  }
  if (facts.Listed) {
    ordered_json files = ordered_json::array();
    for (const ListedFile& f : *facts.Listed) {
      files.push_back({{"area", f.Area}, {"file", Utf8(f.FileName)}, {"bytes", f.Bytes}});
    }
    part["listed_files"] = files;
  }
  if (facts.NewFiles) {
    ordered_json files = ordered_json::array();
    for (const ListedFile& f : *facts.NewFiles) files.push_back(FileJson(f));
    part["new_files"] = files;
  }
  doc["history"] = part;
  return doc.dump(2) + "\n";
}

std::string DayFileName(const CalendarDate& date) {
  return IsoDate(date) + ".json";
}

std::optional<CalendarDate> DayOfName(std::string_view name) {
  if (name.size() != 15 || !name.ends_with(".json")) return std::nullopt;
  return ParseIsoDate(name.substr(0, 10));
}

std::optional<FileKeys> ListedFilesOf(std::string_view document) {
  const std::optional<ordered_json> doc = Parse(document);
  if (!doc) return std::nullopt;
  const auto part = doc->find("history");
  if (part == doc->end() || !part->is_object()) return std::nullopt;
  const auto listed = part->find("listed_files");
  if (listed == part->end() || !listed->is_array()) return std::nullopt;
  FileKeys keys;
  for (const ordered_json& f : *listed) {
    if (!f.is_object()) continue;
    const auto area = f.find("area"), file = f.find("file"), bytes = f.find("bytes");
    if (area == f.end() || file == f.end() || bytes == f.end() || !area->is_number_integer() ||
        !file->is_string() || !bytes->is_number_integer()) {
      continue;
    }
    keys.emplace(area->get<int>(), file->get<std::string>(), bytes->get<int64_t>());
  }
  return keys;
}

std::vector<ListedFile> FindNewFiles(const std::vector<ListedFile>& today,
                                     const FileKeys& previous) {
  std::vector<ListedFile> found;
  for (const ListedFile& f : today) {
    if (!previous.contains(KeyOf(f))) found.push_back(f);
  }
  // Each area's newest record, then the areas by it, the files by record.
  std::map<int, uint32_t> newestOfArea;
  // Only new files count here, so an old file with a high record cannot lift its area. With
  // records 10 and 40 new in area 3 and 30 in area 5, the order is 40, 10, then 30.
  for (const ListedFile& f : found) {
    uint32_t& newest = newestOfArea[f.Area];
    newest = std::max(newest, f.Record);
  }
  std::stable_sort(found.begin(), found.end(), [&](const ListedFile& a, const ListedFile& b) {
    const uint32_t na = newestOfArea[a.Area], nb = newestOfArea[b.Area];
    // The tie-break by area number keeps each area's files together even if two areas share the
    // same newest record.
    if (a.Area != b.Area) return na != nb ? na > nb : a.Area < b.Area;
    return a.Record > b.Record;
  });
  return found;
}

std::map<int, DayCalls> CallsPerDayOf(std::string_view document) {
  std::map<int, DayCalls> out;
  const std::optional<ordered_json> doc = Parse(document);
  if (!doc) return out;
  const auto part = doc->find("history");
  if (part == doc->end() || !part->is_object()) return out;
  const auto days = part->find("calls_per_day");
  if (days == part->end() || !days->is_array()) return out;
  for (const ordered_json& d : *days) {
    if (!d.is_object()) continue;
    const auto date = d.find("date"), calls = d.find("calls"), hours = d.find("hours");
    if (date == d.end() || calls == d.end() || !date->is_string() || !calls->is_number_integer()) {
      continue;
    }
    const std::optional<CalendarDate> day = ParseIsoDate(date->get<std::string>());
    if (!day) continue;
    DayCalls entry;
    entry.Date = *day;
    entry.Calls = calls->get<int64_t>();
    // Without a full array of 24 hours the day still counts, with its calls and zeros per hour.
    if (hours != d.end() && hours->is_array() && hours->size() == 24) {
      for (size_t h = 0; h < 24; ++h) {
        if ((*hours)[h].is_number_integer()) entry.PerHour[h] = (*hours)[h].get<int64_t>();
      }
    }
    out[DayNumber(*day)] = entry;
  }
  return out;
}

}  // namespace vornix::history
