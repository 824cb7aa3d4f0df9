// The user module: one pass over allusers.dat, then the top uploaders/
// downloaders, top callers/message writers and birthday bulletins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "generator/users/birthday.h"
#include "generator/users/rank_table.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix::users {

// What the run driver asks of the module. Texts are code page 437 bytes,
// already cut to their capacities.
struct UsersJob {
  int16_t ListSize = 10;     // rows of each table
  uint16_t ExtraDwords = 0;  // 4-byte words behind each 870-byte record
  std::string UserFile;      // allusers.dat
  std::string TopUpDnPath;
  std::string TopCallsPath;
  // Written whenever someone has a birthday on the run's date, unless
  // Birthdays is false (nobody asked for it: Birthday Today off, no name).
  std::string BirthdayPath;
  bool Birthdays = true;
  std::array<std::string, 10> ExcludeNames;
  bool TopUpDn = false;
  bool TopCallers = false;
};

// What the module computed, for the run's report.
struct UsersResult {
  // Sorted, most first, indexed by RankKey; the bulletins show the first
  // ListSize slots (empty slots, count 0, at the end).
  std::array<RankTable, 4> Tables{};
  int ListSize = 0;
  BirthdayList Birthdays;  // today's, in file order
};

// Progress goes to the screen's current window (the status screen's progress
// window).
UsersResult BuildUserBulletins(const RunContext& run, const UsersJob& job, Screen& screen);

}  // namespace vornix::users
