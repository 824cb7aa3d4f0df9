// The history directory on disk: the thin file side of history_day.h. Reads
// the documents earlier runs kept and writes today's, whole, through the
// project's one whole-file writer (a temporary beside it, synced, renamed
// over the old one), so a failed run leaves the directory as it was.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/day_number.h"
#include "generator/history/history_day.h"
#include "platform/env.h"

namespace vornix::history {

class HistoryDir {
 public:
  // dir: a host path or a DOS-style name of an existing directory.
  HistoryDir(Env& env, std::string dir);

  // The day documents, oldest first.
  std::vector<std::pair<CalendarDate, std::string>> Days() const;
  // The listing of the newest document dated before today that holds one.
  std::optional<FileKeys> PreviousListing(const CalendarDate& today) const;
  // The calls per day that the documents dated from first to last hold, each
  // day taken from the newest document that covered it.
  std::map<int, DayCalls> StoredCalls(const CalendarDate& first, const CalendarDate& last) const;
  // The host path of a document Days() named.
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
  // The text of a document Days() named.
  std::string Read(const std::string& name) const;
  // Replaces (or makes) the document of date.
  void WriteDay(const CalendarDate& date, std::string_view document);

 private:
  Env& env_;
  std::string dir_;  // the host path
};

}  // namespace vornix::history
