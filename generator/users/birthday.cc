/*
 * Turns stored day numbers into calendar dates, compares them with today and collects the matching
 * names.
 */
#include "generator/users/birthday.h"

namespace vornix::users {

DateTime DateOfBirthDate(uint16_t birthDate) {
  // Computed once, on the first call. Day number 31 added to it gives 1 February 1900.
  static const int64_t kFirstDay = SerialDay(1900, 1, 1);
  DateTime date;
  DateOfSerialDay(kFirstDay + birthDate, date.Year, date.Month, date.Day);
  return date;
}

bool BirthdayMatchesToday(uint16_t birthDate, const DateTime& today) {
  DateTime born = DateOfBirthDate(birthDate);
  return born.Month == today.Month && born.Day == today.Day;
}

void AddBirthday(BirthdayList& list, const UserName& name) {
  if (list.Count < kMaxBirthdays) list.Names[list.Count++] = name;
}

}  // namespace vornix::users
