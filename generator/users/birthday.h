// Today's birthdays: matching a user's birth date with today, and the list of
// at most 17 names the scan collects in file order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/stamp.h"
#include "generator/users/user_record.h"

namespace vornix::users {

// The date that a BirthDate day number stands for (Gregorian): 0 is
// 1 January 1900; the time fields stay 0.
DateTime DateOfBirthDate(uint16_t birthDate);

// True when the birth date falls on today's month and day; the year (and
// the time of day) play no part, so 29 February matches only on 29 February of a leap year.
bool BirthdayMatchesToday(uint16_t birthDate, const DateTime& today);

inline constexpr int kMaxBirthdays = 17;

struct BirthdayList {
  std::array<UserName, kMaxBirthdays> Names{};
  int Count = 0;
};

// Appends the name while fewer than 17 are listed; later ones are dropped.
void AddBirthday(BirthdayList& list, const UserName& name);

}  // namespace vornix::users
