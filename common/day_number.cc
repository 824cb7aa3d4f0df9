/*
 * Maps calendar dates to day numbers and back by shifting the serial days of stamp.h by a
 * constant.
 */
#include "common/day_number.h"

#include <cstdint>

#include "common/stamp.h"
#include "common/text.h"

namespace vornix {

namespace {
// The day before the first one, so that 1 January 1980 minus this gives 1, not 0.
const int64_t kDayZero = SerialDay(1980, 1, 1) - 1;
}  // namespace

std::string DateText(const CalendarDate& date) {
  return PadLeft(date.Month, 2, '0') + "/" + PadLeft(date.Day, 2, '0') + "/" +
         PadLeft(date.Year, 4, '0');
}

int DayNumber(const CalendarDate& d) {
  return int(SerialDay(d.Year, d.Month, d.Day) - kDayZero);
}

CalendarDate DateOfDay(int dayNumber) {
  if (dayNumber < 1) dayNumber = 1;
  CalendarDate d;
  DateOfSerialDay(kDayZero + dayNumber, d.Year, d.Month, d.Day);
  return d;
}

}  // namespace vornix
