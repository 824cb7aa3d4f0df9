// The one pass over allusers.dat: four top-ten tables and today's birthdays.
#pragma once

#include <array>
#include <cstdint>

#include "generator/users/birthday.h"
#include "generator/users/rank_table.h"
#include "generator/users/scan_progress.h"
#include "generator/users/user_record.h"
#include "platform/buffered_reader.h"

namespace vornix::users {

struct UserScan {
  std::array<RankTable, 4> Tables;  // indexed by RankKey, in scan order (not sorted)
  BirthdayList Birthdays;
};

// Reads 870-byte records, each followed by 4 * extraDwords bytes that are
// skipped, from the reader's position to the end of the file. Every counted
// user (IsCountedUser) is offered to each table and, on a birthday today, to
// the birthday list.
UserScan ScanUsers(BufferedReader& reader, uint16_t extraDwords, int listSize,
                   const ExclusionList& excluded, const DateTime& today, ScanProgress& progress);

}  // namespace vornix::users
