// The user module: one pass over allusers.dat, then the top uploaders/
// downloaders, top callers/message writers and birthday bulletins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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
  // Written whenever someone has a birthday on the run's date.
  std::string BirthdayPath;
  std::array<std::string, 10> ExcludeNames;
  bool TopUpDn = false;
  bool TopCallers = false;
};

// Progress goes to the screen's current window (the status screen's progress
// window).
void BuildUserBulletins(const RunContext& run, const UsersJob& job, Screen& screen);

}  // namespace vornix::users
