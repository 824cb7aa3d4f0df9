// Dates as the texts MM/DD/YYYY and as day numbers counted from 1 January
// 1980 (day 1), for date arithmetic such as "seven days before today".
// Leap years follow the Gregorian rule.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

struct CalendarDate {
  int year = 1980;
  int month = 1;
  int day = 1;
  bool operator==(const CalendarDate&) const = default;
};

// "MM/DD/YYYY" with month and day two digits (leading zero) and the year in full.
std::string DateText(const CalendarDate& date);
// Month from characters 1..2, day from 4..5, year from character 7 to the end;
// a field that is not a decimal number reads as 0.
CalendarDate ParseDateText(std::string_view text);
// 1 = 1 January 1980, 2 = 2 January 1980, ...
int DayNumber(std::string_view dateText);
// The date text of a day number; numbers below 1 give 01/01/1980.
std::string DateOfDayNumber(int dayNumber);

}  // namespace vornix
