#include "generator/users/birthday.h"

namespace vornix::users {

DateTime DateOfBirthDate(uint16_t birthDate) {
  static const int64_t kFirstDay = SerialDay(1900, 1, 1);
  DateTime date;
  DateOfSerialDay(kFirstDay + birthDate, date.year, date.month, date.day);
  return date;
}

bool BirthdayMatchesToday(uint16_t birthDate, const DateTime& today) {
  DateTime born = DateOfBirthDate(birthDate);
  return born.month == today.month && born.day == today.day;
}

void AddBirthday(BirthdayList& list, const UserName& name) {
  if (list.count < kMaxBirthdays) list.names[list.count++] = name;
}

}  // namespace vornix::users
