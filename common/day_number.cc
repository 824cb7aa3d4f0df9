#include "common/day_number.h"

#include <cstdint>

#include "common/stamp.h"
#include "common/text.h"

namespace vornix {

namespace {
const int64_t kDayZero = SerialDay(1980, 1, 1) - 1;
}  // namespace

std::string DateText(const CalendarDate& date) {
  return PadLeft(date.month, 2, '0') + "/" + PadLeft(date.day, 2, '0') + "/" +
         PadLeft(date.year, 4, '0');
}

int DayNumber(const CalendarDate& d) {
  return int(SerialDay(d.year, d.month, d.day) - kDayZero);
}

CalendarDate DateOfDay(int dayNumber) {
  if (dayNumber < 1) dayNumber = 1;
  CalendarDate d;
  DateOfSerialDay(kDayZero + dayNumber, d.year, d.month, d.day);
  return d;
}

}  // namespace vornix
