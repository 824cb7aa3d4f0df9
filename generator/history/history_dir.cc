/*
 * Finds the day documents in one directory by their names and hands their text to the parsers of
 * history_day.h. PreviousListing and StoredCalls both start from Days and rely on its oldest-first
 * order. Nothing is cached: each call lists the directory and reads the documents again.
 */
#include "generator/history/history_dir.h"

#include "platform/bulletin_writer.h"
#include "platform/directory.h"
#include "platform/dos_path.h"
#include "platform/file.h"

namespace vornix::history {

HistoryDir::HistoryDir(Env& env, std::string dir) : env_(env), dir_(env.HostPath(dir)) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

std::vector<std::pair<CalendarDate, std::string>> HistoryDir::Days() const {
  std::vector<std::pair<CalendarDate, std::string>> days;
  // ListDirectory gives the names in order, so the days come oldest first.
  for (const std::string& name : env_.ListDirectory(dir_)) {
    if (auto date = DayOfName(name)) days.emplace_back(*date, name);
  }
  return days;
}

std::string HistoryDir::Read(const std::string& name) const {
  return ReadWholeFile(env_.Open(dir_ + "/" + name, Access::kRead));
}

std::optional<FileKeys> HistoryDir::PreviousListing(const CalendarDate& today) const {
  const auto days = Days();
  // Walks back from the newest and passes over today's own document, which an earlier run of the
  // same day may have left.
  for (auto it = days.rbegin(); it != days.rend(); ++it) {
    if (DayNumber(it->first) >= DayNumber(today)) continue;
    if (auto keys = ListedFilesOf(Read(it->second))) return keys;
  }
  return std::nullopt;
}

std::map<int, DayCalls> HistoryDir::StoredCalls(const CalendarDate& first,
                                                const CalendarDate& last) const {
  std::map<int, DayCalls> calls;
  for (const auto& [date, name] : Days()) {
    const int day = DayNumber(date);
    if (day < DayNumber(first) || day > DayNumber(last)) continue;
    // Later documents overwrite earlier ones, so the newest count of a day stays. The range limits
    // the documents' dates, not the days inside them.
    for (auto& [number, counted] : CallsPerDayOf(Read(name))) calls[number] = counted;
  }
  return calls;
}

void HistoryDir::WriteDay(const CalendarDate& date, std::string_view document) {
  WriteWholeBulletin(env_, dir_ + "/" + DayFileName(date), document);
}

}  // namespace vornix::history
