// PackedStamp: a date and time packed into 32 bits as DOS packs file times.
// From the most significant bit: 7 bits year - 1980, 4 bits month, 5 bits day,
// 5 bits hour, 6 bits minute, 5 bits seconds / 2. Stamps are ordered as
// unsigned 32-bit numbers (StampBefore), which orders them by time from 1980
// to 2107; as signed numbers every stamp from 2044 on would sort before 1980.
#pragma once

#include <cstdint>

namespace vornix {

using PackedStamp = int32_t;

struct DateTime {
  int Year = 1980;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  bool operator==(const DateTime&) const = default;
};

// Packs without range checks, the way DOS does: the date and the time are
// each formed as a 16-bit word, so an out-of-range field spills into its
// neighbours but never out of its word.
PackedStamp PackStamp(const DateTime& t);
DateTime UnpackStamp(PackedStamp stamp);

// a lies before b in time.
inline bool StampBefore(PackedStamp a, PackedStamp b) {
  return uint32_t(a) < uint32_t(b);
}

// Gregorian calendar helpers shared by the bulletins.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Days since 1 January 1 of the proleptic Gregorian calendar (a plain serial
// day count for differences between dates).
int64_t SerialDay(int year, int month, int day);
// The date of a serial day.
void DateOfSerialDay(int64_t serial, int& year, int& month, int& day);

}  // namespace vornix
