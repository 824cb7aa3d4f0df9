/*
 * Packs and unpacks DOS-style stamps and converts dates to and from serial days. The serial-day
 * functions count years from March, which puts the leap day at the end of the year and keeps month
 * lengths regular.
 */
#include "common/stamp.h"

namespace vornix {

PackedStamp PackStamp(const DateTime& t) {
  uint16_t date = uint16_t(((t.Year - 1980) << 9) + (t.Month << 5) + t.Day);
  // Seconds are halved to fit 5 bits, so an odd second is lost: 59 is stored as 29 and unpacks as
  // 58.
  uint16_t time = uint16_t((t.Hour << 11) + (t.Minute << 5) + t.Second / 2);
  return PackedStamp((uint32_t(date) << 16) | time);
}

DateTime UnpackStamp(PackedStamp stamp) {
  auto u = uint32_t(stamp);
  DateTime t;
  t.Year = int((u >> 25) & 0x7F) + 1980;
  t.Month = int((u >> 21) & 0x0F);
  t.Day = int((u >> 16) & 0x1F);
  t.Hour = int((u >> 11) & 0x1F);
  t.Minute = int((u >> 5) & 0x3F);
  t.Second = int(u & 0x1F) * 2;
  return t;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from civil (Howard Hinnant's algorithm), shifted so 0001-01-01 is day 1.
int64_t SerialDay(int year, int month, int day) {
  int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted first to get the floor and keep
  // yoe within 0 to 399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  // With March as month 0, (153 * mp + 2) / 5 is the number of days before the month: 0, 31, 61
  // and so on.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 719163;  // 1970-01-01 is serial 719163
}

void DateOfSerialDay(int64_t serial, int& year, int& month, int& day) {
  int64_t z = serial - 719163 + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // The corrections take out leap days, so the last day of a leap year does not count as the next
  // year.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(y + (month <= 2 ? 1 : 0));
}

}  // namespace vornix
