// The birthday bulletin: a box greeting the users whose birthday is today.
#pragma once

#include <string>

#include "generator/users/birthday.h"
#include "platform/env.h"

namespace vornix {

// The bulletin's bytes (code page 437, lines ended by CR LF) for the first
// count names (1 to 17).
std::string BirthdayBulletin(const BirthdayList& names, int count, const DateTime& today);

// Creates (or replaces) the bulletin file. A failure throws IoError.
void WriteBirthdayBulletin(Env& env, const std::string& path, const BirthdayList& names, int count,
                           const DateTime& today);

}  // namespace vornix
