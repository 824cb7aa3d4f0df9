/*
 * Turns a CallChart into the finished screen, top to bottom: the hour bars and their labels, a
 * rule, the day bars and their labels, and a line on the days' sources when there is something to
 * tell. For each bar, HalfRows scales the count against the busiest hour or day and BarPiece picks
 * the blocks for one text row; Framed then fits the row into the box. Day index 0 stands for
 * LastDay - (kChartDays - 1).
 */
#include "generator/activity/bulletins/bar_chart_bulletin.h"

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/day_number.h"
#include "common/text.h"
#include "generator/activity/bulletins/bulletin_frame.h"

namespace vornix::activity {

namespace {

// With these heights and the sources line the bulletin comes to 24 lines, counting the @CLS@ and
// @PAUSE@ lines, so there is little room for more on a 25-line screen.
constexpr int kHourRows = 7;
constexpr int kDayRows = 5;

constexpr std::string_view kFull = "█"_cp437;
constexpr std::string_view kLowerHalf = "▄"_cp437;

// Cuts or pads text to 73 bytes, which equal columns because code page 437 has one byte per
// character. A colour code inside text would be counted as columns, so the colour comes
// separately.
std::string Framed(std::string_view colour, std::string text) {
  if (text.size() > kFrameInner) text.resize(kFrameInner);
  text.append(kFrameInner - text.size(), ' ');
  return std::string(kFrameSide) + std::string(colour) + text + std::string(kFrameRowEnd);
}

// Bar heights in half rows: the largest value fills all rows, any call shows.
int HalfRows(int64_t value, int64_t largest, int rows) {
  // A chart without calls has a largest value of 0, which must not reach the division below.
  if (value <= 0 || largest <= 0) return 0;
  const int64_t halves = int64_t(rows) * 2;
  // Rounds to the nearest half row: with 7 rows and a largest value of 40, 10 gives (140 + 20) /
  // 40 = 4 halves, while 1 gives 34 / 40 = 0, raised to 1.
  return int(std::max<int64_t>(1, (value * halves + largest / 2) / largest));
}

// The piece of a bar of height halves in row (0 = top) of rows, width wide.
std::string BarPiece(int halves, int row, int rows, size_t width) {
  // A bar of 5 halves in 7 rows: rows 6 and 5 have 0 and 2 halves below them and are full, row 4
  // has 4 and gets the lower half block, row 3 has 6 and stays blank.
  const int below = 2 * (rows - 1 - row);  // halves under this row
  std::string piece;
  for (size_t i = 0; i < width; ++i) {
    if (halves >= below + 2) {
      piece += kFull;
    } else if (halves == below + 1) {
      piece += kLowerHalf;
    } else {
      piece += ' ';
    }
  }
  return piece;
}

// Gives the index of the first largest value, so a tie goes to the earlier hour or day, and all
// zeros give 0.
template <size_t N>
size_t Busiest(const std::array<int64_t, N>& values) {
  return size_t(std::max_element(values.begin(), values.end()) - values.begin());
}

std::string DateOfSerial(int64_t serial) {
  CalendarDate date;
  DateOfSerialDay(serial, date.Year, date.Month, date.Day);
  return DateText(date);
}

std::string MonthDay(int64_t serial) {
  return DateOfSerial(serial).substr(0, 5);
}

std::string DayRange(int64_t first, int64_t last) {
  return first == last ? MonthDay(first) : MonthDay(first) + "-" + MonthDay(last);
}

// Which days the logs, the history and nothing gave, when not all came from
// the logs; empty otherwise (the chart stays as it always was).
std::string SourcesLine(const CallChart& chart) {
  const int64_t firstDay = chart.LastDay - (kChartDays - 1);
  int64_t logsFirst = 0, historyFirst = 0, historyLast = 0;
  int historyDays = 0, missing = 0;
  for (int d = 0; d < kChartDays; ++d) {
    const int64_t serial = firstDay + d;
    switch (chart.DaySource[size_t(d)]) {
      case CallChart::Source::kLogs:
        if (logsFirst == 0) logsFirst = serial;
        break;
      case CallChart::Source::kHistory:
        if (historyDays++ == 0) historyFirst = serial;
        historyLast = serial;
        break;
      case CallChart::Source::kNoData:
        ++missing;
        break;
    }
  }
  if (historyDays == 0 && missing == 0) return "";
  // The range of log days is closed with LastDay, not with the last log day met in the loop;
  // logsFirst still 0 means no day came from the logs.
  std::string line = " Logs: " + (logsFirst ? DayRange(logsFirst, chart.LastDay) : "none");
  if (historyDays > 0) {
    line += ", history: " + std::to_string(historyDays) + (historyDays == 1 ? " day " : " days ") +
            DayRange(historyFirst, historyLast);
  }
  if (missing > 0) line += ", n/a: no data";
  return line;
}

}  // namespace

void WriteBarChartBulletin(const CallChart& chart, LineSink& sink) {
  OpenFrame(sink, "Calls by Hour and Day");

  const size_t hour = Busiest(chart.PerHour);
  const int64_t hourMost = chart.PerHour[hour];
  std::string heading = " Calls per hour of the day: ";
  if (chart.Calls == 0) {
    heading += "no calls in the logs";
  } else {
    heading += std::to_string(chart.Calls) + " calls, most at " + PadLeft(int32_t(hour), 2, '0') +
               ":00 (" + std::to_string(hourMost) + ")";
  }
  sink.Line(Framed("@1A@", heading));
  for (int row = 0; row < kHourRows; ++row) {
    // 24 hours of one blank and 2 bar columns, plus a closing blank, fill the 73 columns exactly.
    std::string bars;
    for (int64_t value : chart.PerHour) {
      bars += ' ';
      bars += BarPiece(HalfRows(value, hourMost, kHourRows), row, kHourRows, 2);
    }
    bars += ' ';
    sink.Line(Framed("@1E@", bars));
  }
  std::string hours;
  for (int h = 0; h < 24; ++h) hours += " " + PadLeft(h, 2, '0');
  sink.Line(Framed("@1A@", hours));
  sink.Line(kFrameRule);

  const size_t day = Busiest(chart.PerDay);
  const int64_t dayMost = chart.PerDay[day];
  heading = " Calls per day, " + DateOfSerial(chart.LastDay - (kChartDays - 1)) + " to " +
            DateOfSerial(chart.LastDay) + ": ";
  if (dayMost == 0) {
    heading += "no calls";
  } else {
    heading += "most on " + DateOfSerial(chart.LastDay - (kChartDays - 1) + int64_t(day)) + " (" +
               std::to_string(dayMost) + ")";
  }
  sink.Line(Framed("@1A@", heading));
  for (int row = 0; row < kDayRows; ++row) {
    // 3 blanks and 14 days of 5 columns each fill the same 73 columns; the day numbers below use
    // the same steps.
    std::string bars = "   ";
    for (size_t d = 0; d < chart.PerDay.size(); ++d) {
      bars += ' ';
      // A day nobody can tell about is not a day without calls.
      if (chart.DaySource[d] == CallChart::Source::kNoData) {
        bars += row == kDayRows - 1 ? "n/a" : "   ";
      } else {
        bars += BarPiece(HalfRows(chart.PerDay[d], dayMost, kDayRows), row, kDayRows, 3);
      }
      bars += ' ';
    }
    sink.Line(Framed("@1B@", bars));
  }
  std::string days = "   ";
  for (int d = 0; d < kChartDays; ++d) {
    CalendarDate date;
    DateOfSerialDay(chart.LastDay - (kChartDays - 1) + d, date.Year, date.Month, date.Day);
    days += " " + PadLeft(date.Day, 3, ' ') + " ";
  }
  sink.Line(Framed("@1A@", days));
  if (const std::string sources = SourcesLine(chart); !sources.empty()) {
    sink.Line(Framed("@1A@", sources));
  }
  CloseFrame(sink);
}

}  // namespace vornix::activity
