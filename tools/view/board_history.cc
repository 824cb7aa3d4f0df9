/*
 * Folds the day documents, given as JSON text, into one BoardHistory in a single pass. The pass
 * relies on the order of the documents: calls of a day are overwritten by later documents, new
 * users are added up, and the download total of one document is kept for comparison with the next.
 * The small readers at the top give an empty or zero value for a missing or mistyped field, so
 * such a field does not stop the pass.
 */
#include "tools/view/board_history.h"

#include <nlohmann/json.hpp>

#include "generator/history/history_day.h"

namespace vornix {

namespace {

using nlohmann::json;

std::optional<CalendarDate> DateOf(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  // "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM": the day names of the history read it.
  if (text.size() < 10) return std::nullopt;
  return history::DayOfName(text.substr(0, 10) + ".json");
}

std::string StringOf(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t Number(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

BoardHistory ReadBoardHistory(const std::vector<std::pair<CalendarDate, std::string>>& documents) {
  BoardHistory h;
  std::optional<int64_t> lastDownloads;
  for (const auto& [date, text] : documents) {
    // The last argument turns parse exceptions off: malformed text comes back as a discarded value
    // and the loop goes on with the next document.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) continue;
    const int day = DayNumber(date);
    h.lastDay = date;
    // Each day from the newest document that covered it.
    for (const auto& [number, calls] : history::CallsPerDayOf(text)) {
      h.callsPerDay[number] = calls.Calls;
      h.hoursPerDay[number] = calls.PerHour;
    }
    if (const auto who = doc.find("who_called"); who != doc.end() && who->is_array()) {
      for (const json& call : *who) {
        if (!call.is_object()) continue;
        const auto mark = call.find("new_user");
        if (mark == call.end() || !mark->is_boolean() || !mark->get<bool>()) continue;
        if (const auto when = DateOf(call.value("when", json()))) {
          ++h.newUsersPerDay[DayNumber(*when)];
        }
      }
    }
    if (const auto listing = doc.find("file_listing");
        listing != doc.end() && listing->is_object()) {
      const int64_t downloads = Number(*listing, "downloads");
      // The first total only sets the base, and a total that fell sets a new base without giving a
      // figure: 100, 130, 20, 25 give 30 for the second day, nothing for the third and 5 for the
      // fourth.
      if (lastDownloads && downloads >= *lastDownloads) {
        h.downloadsPerDay[day] = downloads - *lastDownloads;
      }
      lastDownloads = downloads;
    }
    // This part has to stay last in the loop body, since its checks leave by continue and would
    // skip whatever followed.
    const auto part = doc.find("history");
    if (part == doc.end() || !part->is_object()) continue;
    const auto found = part->find("new_files");
    if (found == part->end() || !found->is_array()) continue;
    // An empty array stores 0, a day with data; a missing one leaves the day out of the map.
    h.uploadsPerDay[day] = int64_t(found->size());
    for (const json& f : *found) {
      if (!f.is_object()) continue;
      h.newFiles.push_back(FeedFile{date, int(Number(f, "area")), StringOf(f, "area_name"),
                                    StringOf(f, "file"), Number(f, "bytes"),
                                    StringOf(f, "description")});
    }
  }
  return h;
}

}  // namespace vornix
