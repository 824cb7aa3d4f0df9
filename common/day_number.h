// Dates as day numbers counted from 1 January 1980 (day 1), for date
// arithmetic such as "seven days before today", and as the text MM/DD/YYYY.
// Leap years follow the Gregorian rule.
#pragma once

#include <string>

namespace vornix {

struct CalendarDate {
  int Year = 1980;
  int Month = 1;
  int Day = 1;
  bool operator==(const CalendarDate&) const = default;
};

// "MM/DD/YYYY" with month and day two digits (leading zero) and the year in full.
std::string DateText(const CalendarDate& date);
// 1 = 1 January 1980, 2 = 2 January 1980, ...
int DayNumber(const CalendarDate& date);
// The date of a day number; numbers below 1 give 1 January 1980.
CalendarDate DateOfDay(int dayNumber);

}  // namespace vornix
