#include "common/day_number.h"

#include <cstdint>

#include "common/stamp.h"
#include "common/text.h"

namespace vornix {

namespace {

// A decimal number of at least one digit, or 0 when the text is not one.
int NumberOrZero(std::string_view text) {
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view Field(std::string_view text, size_t from, size_t length) {
  if (from >= text.size()) return {};
  return text.substr(from, length);
}

const int64_t kDayZero = SerialDay(1980, 1, 1) - 1;

}  // namespace

std::string DateText(const CalendarDate& date) {
  return PadLeft(date.month, 2, '0') + "/" + PadLeft(date.day, 2, '0') + "/" +
         PadLeft(date.year, 4, '0');
}

CalendarDate ParseDateText(std::string_view text) {
  CalendarDate date;
  date.month = NumberOrZero(Field(text, 0, 2));
  date.day = NumberOrZero(Field(text, 3, 2));
  date.year = NumberOrZero(Field(text, 6, std::string_view::npos));
  return date;
}

int DayNumber(std::string_view dateText) {
  CalendarDate d = ParseDateText(dateText);
  return int(SerialDay(d.year, d.month, d.day) - kDayZero);
}

std::string DateOfDayNumber(int dayNumber) {
  if (dayNumber < 1) dayNumber = 1;
  CalendarDate d;
  DateOfSerialDay(kDayZero + dayNumber, d.year, d.month, d.day);
  return DateText(d);
}

}  // namespace vornix
