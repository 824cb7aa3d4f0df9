/*
 * Builds the trends page and the index's small chart as HTML text from the per-day figures of a
 * BoardHistory. The figures are first cut into slots, one per day, month or hour of the day; each
 * chart then shows the same slots twice, as SVG bars and as a table. A missing value is kept apart
 * from zero all the way to the output. The charts count back from the history's last day, so
 * without one no chart is made.
 */
#include "tools/view/trends_page.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "tools/view/html_page.h"
#include "tools/view/site_page.h"

namespace vornix {

namespace {

// The chart headings below spell these numbers out ("the last 90 days"), so a change here needs
// the same change there.
constexpr int kDaysShown = 90;
constexpr int kMonthsShown = 24;
constexpr int kHourDays = 30;
constexpr int kSummaryDays = 30;

// One bar's place: its label and one value per series (nothing: no data).
struct Slot {
  std::string label;
  // In the order of the chart's Series and as many of them: AppendSvg reads both with the same
  // index.
  std::vector<std::optional<int64_t>> values;
};

struct Series {
  std::string name;
  std::string colour;
};

std::string TwoDigits(int value) {
  return {char('0' + value / 10 % 10), char('0' + value % 10)};
}

std::string IsoDay(int day) {
  const CalendarDate d = DateOfDay(day);
  return std::to_string(d.Year) + "-" + TwoDigits(d.Month) + "-" + TwoDigits(d.Day);
}

std::string MonthText(int year, int month) {
  return std::to_string(year) + "-" + TwoDigits(month);
}

// A day absent from the map gives no value instead of 0, which lets a chart tell a day without
// data from a day without calls.
std::optional<int64_t> Find(const std::map<int, int64_t>& values, int day) {
  const auto it = values.find(day);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// The last `count` days up to lastDay.
std::vector<Slot> DailySlots(const std::map<int, int64_t>& values, int lastDay, int count) {
  std::vector<Slot> slots;
  // Both ends are included: with lastDay 1000 and count 90 the days run from 911 to 1000.
  for (int day = lastDay - count + 1; day <= lastDay; ++day) {
    slots.push_back({IsoDay(day), {Find(values, day)}});
  }
  return slots;
}

// The last `count` months up to lastDay's, each the sum of its days with
// data; a month without any such day has no data.
std::vector<Slot> MonthlySlots(const std::vector<const std::map<int, int64_t>*>& series,
                               const CalendarDate& lastDay, int count) {
  std::vector<Slot> slots;
  int year = lastDay.Year, month = lastDay.Month;
  // Goes back count - 1 months, because lastDay's own month is the last slot: from 2026-12 with
  // count 24 this arrives at 2025-01.
  for (int i = 1; i < count; ++i) {
    if (--month == 0) {
      month = 12;
      --year;
    }
  }
  for (int i = 0; i < count; ++i) {
    Slot slot{MonthText(year, month), {}};
    const int first = DayNumber(CalendarDate{year, month, 1});
    // The month covers the days from first up to but not including next, so its length is never
    // needed; December ends at 1 January of the following year.
    const int next = month == 12 ? DayNumber(CalendarDate{year + 1, 1, 1})
                                 : DayNumber(CalendarDate{year, month + 1, 1});
    for (const std::map<int, int64_t>* values : series) {
      // Stays empty until a day with data is added. A month whose days add up to 0 therefore shows
      // 0, while one without any day shows "no data".
      std::optional<int64_t> sum;
      for (auto it = values->lower_bound(first); it != values->end() && it->first < next; ++it) {
        sum = sum.value_or(0) + it->second;
      }
      slot.values.push_back(sum);
    }
    slots.push_back(std::move(slot));
    if (++month == 13) {
      month = 1;
      ++year;
    }
  }
  return slots;
}

// Calls per hour of the day over the last `days` days with data.
std::vector<Slot> HourSlots(const BoardHistory& h, int lastDay, int days) {
  std::array<int64_t, 24> sum{};
  bool any = false;
  // The window is `days` calendar days ending at lastDay. Days missing from the map add nothing,
  // and no earlier day is taken in their place.
  for (auto it = h.hoursPerDay.lower_bound(lastDay - days + 1);
       it != h.hoursPerDay.end() && it->first <= lastDay; ++it) {
    any = true;
    for (size_t hour = 0; hour < 24; ++hour) sum[hour] += it->second[hour];
  }
  std::vector<Slot> slots;
  for (size_t hour = 0; hour < 24; ++hour) {
    // Without a single day in the window all 24 hours have no value; with one, an hour without
    // calls is a real 0.
    slots.push_back(
        {TwoDigits(int(hour)) + ":00", {any ? std::optional<int64_t>(sum[hour]) : std::nullopt}});
  }
  return slots;
}

// The bars as SVG: one group of bars per slot, as high as its value against
// the largest; a slot without data gets a low grey mark.
void AppendSvg(std::string& out, const std::vector<Slot>& slots, const std::vector<Series>& series,
               std::string_view label, std::string_view cls) {
  // Still 0 after the loop when the values are all missing or 0; the height below must not divide
  // by it then.
  int64_t largest = 0;
  for (const Slot& s : slots) {
    for (const auto& v : s.values) largest = std::max(largest, v.value_or(0));
  }
  const size_t groups = slots.size(), perGroup = series.size();
  // A bar takes 10 units, its gap included, and each slot adds 4 for margins. With one series a
  // slot is 14 wide, so 90 days make a drawing 1260 units wide.
  const int groupWidth = 10 * int(perGroup) + 4;
  out += "<svg class=\"" + std::string(cls) + "\" role=\"img\" aria-label=\"";
  AppendHtmlEscaped(out, label);
  // As no aspect ratio is kept, the drawing stretches to its box in each direction separately, and
  // charts with different numbers of slots can fill the same box.
  out += "\" viewBox=\"0 0 " + std::to_string(int(groups) * groupWidth) +
         " 100\" preserveAspectRatio=\"none\">\n";
  for (size_t g = 0; g < groups; ++g) {
    for (size_t k = 0; k < perGroup; ++k) {
      const int x = int(g) * groupWidth + 2 + 10 * int(k);
      const std::optional<int64_t>& v = slots[g].values[k];
      std::string title = slots[g].label + " " + series[k].name + ": ";
      int height;
      std::string fill;
      if (!v) {
        height = 2;
        fill = "#555555";
        title += "no data";
      } else {
        // Rounded up, so that a small value above 0 still shows, and scaled so that the largest
        // reaches 98 of the 100 units. With largest 50, a value of 1 gives (98 + 49) / 50 = 2 and
        // 50 gives 4949 / 50 = 98.
        height = largest > 0 ? int((*v * 98 + largest - 1) / largest) : 0;
        fill = series[k].colour;
        title += std::to_string(*v);
      }
      // SVG counts y downwards, so a bar stands on the bottom edge when its top is at 100 -
      // height.
      out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(100 - height) +
             "\" width=\"9\" height=\"" + std::to_string(height) + "\" fill=\"" + fill +
             "\"><title>";
      AppendHtmlEscaped(out, title);
      out += "</title></rect>\n";
    }
  }
  out += "</svg>\n";
}

void AppendTable(std::string& out, const std::vector<Slot>& slots,
                 const std::vector<Series>& series, std::string_view caption,
                 std::string_view slotName) {
  out += "<table class=\"figures\">\n<caption>";
  AppendHtmlEscaped(out, caption);
  out += "</caption>\n<thead><tr><th scope=\"col\">";
  AppendHtmlEscaped(out, slotName);
  out += "</th>";
  for (const Series& s : series) {
    out += "<th scope=\"col\">";
    AppendHtmlEscaped(out, s.name);
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const Slot& slot : slots) {
    // The label goes in unescaped because the slot functions above make it only from digits, "-"
    // and ":". A label with other text would have to be escaped here and in AppendChart.
    out += "<tr><th scope=\"row\">" + slot.label + "</th>";
    for (const auto& v : slot.values) {
      out += "<td>" + (v ? std::to_string(*v) : std::string("no data")) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// REQUIRES: slots is not empty, as its first and last labels mark the ends of the axis. The
// heading also names the SVG and captions the table.
void AppendChart(std::string& out, std::string_view heading, const std::vector<Slot>& slots,
                 const std::vector<Series>& series, std::string_view slotName) {
  out += "<section class=\"trend\">\n<h2>";
  AppendHtmlEscaped(out, heading);
  out += "</h2>\n";
  AppendSvg(out, slots, series, heading, "bars");
  out += "<p class=\"axis\"><span>" + slots.front().label + "</span><span>" + slots.back().label +
         "</span></p>\n";
  AppendTable(out, slots, series, heading, slotName);
  out += "</section>\n";
}

}  // namespace

std::string TrendsPage(std::string_view siteTitle, const BoardHistory& h) {
  std::string page;
  AppendPageHead(page, "Trends - " + std::string(siteTitle));
  page += "<nav><a href=\"";
  page += kIndexPageName;
  page += "\">";
  AppendHtmlEscaped(page, siteTitle);
  page += "</a> &middot; <a href=\"";
  page += kFeedName;
  page += "\">New files (Atom feed)</a></nav>\n<h1>Trends</h1>\n";
  // There is no day to count back from, so the page is closed here, complete but without charts.
  if (!h.lastDay) {
    page += "<p class=\"written\">The history holds no day yet.</p>\n</body>\n</html>\n";
    return page;
  }
  const int last = DayNumber(*h.lastDay);
  page += "<p class=\"written\">Up to " + IsoDay(last) +
          ". A grey mark is a day or month the history holds no figures of.</p>\n";
  const Series calls{"Calls", "#55FFFF"};
  AppendChart(page, "Calls per day, the last 90 days", DailySlots(h.callsPerDay, last, kDaysShown),
              {calls}, "Day");
  AppendChart(page, "Calls per month, the last 24 months",
              MonthlySlots({&h.callsPerDay}, *h.lastDay, kMonthsShown), {calls}, "Month");
  AppendChart(page, "New users per month",
              MonthlySlots({&h.newUsersPerDay}, *h.lastDay, kMonthsShown),
              {{"New users", "#55FF55"}}, "Month");
  // Two charts: a month's downloads are many times its new files.
  AppendChart(page, "Uploads per month (new files)",
              MonthlySlots({&h.uploadsPerDay}, *h.lastDay, kMonthsShown), {{"Uploads", "#FFFF55"}},
              "Month");
  AppendChart(page, "Downloads per month",
              MonthlySlots({&h.downloadsPerDay}, *h.lastDay, kMonthsShown),
              {{"Downloads", "#FF55FF"}}, "Month");
  AppendChart(page, "The busiest hours, the last 30 days", HourSlots(h, last, kHourDays), {calls},
              "Hour");
  page += "</body>\n</html>\n";
  return page;
}

// Makes a section to be put into a page, not a page of its own. Without a last day the chart and
// its table are left out, but both links stay.
std::string TrendsSummary(const BoardHistory& h) {
  std::string out = "<section class=\"trend summary\">\n<h2><a href=\"";
  out += kTrendsPageName;
  out += "\">Trends</a></h2>\n";
  if (h.lastDay) {
    const std::vector<Slot> slots = DailySlots(h.callsPerDay, DayNumber(*h.lastDay), kSummaryDays);
    const std::vector<Series> series = {{"Calls", "#55FFFF"}};
    AppendSvg(out, slots, series, "Calls per day, the last 30 days", "bars small");
    AppendTable(out, slots, series, "Calls per day, the last 30 days", "Day");
  }
  out += "<p><a href=\"";
  out += kFeedName;
  out += "\">New files (Atom feed)</a></p>\n</section>\n";
  return out;
}

}  // namespace vornix
