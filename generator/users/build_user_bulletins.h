// The user module: one pass over allusers.dat, then the top uploaders/
// downloaders, top callers/message writers and birthday bulletins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix {

// Texts are code page 437 bytes, already cut to their capacities by the caller.
// Birthdays are those of the run's date. Progress goes to the screen's current window (the status
// screen's progress window).
void BuildUserBulletins(const RunContext& run, int16_t listSize, uint16_t extraDwords,
                        const std::string& topUpDnPath, const std::string& topCallsPath,
                        const std::string& birthdayPath, const std::string& userFile,
                        const std::array<std::string, 10>& excludeNames, bool topUpDn,
                        bool topCallers, Screen& screen);

}  // namespace vornix
