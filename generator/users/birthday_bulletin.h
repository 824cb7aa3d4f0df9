// The birthday bulletin: a box greeting the users whose birthday is today.
#pragma once

#include <string>

#include "generator/users/birthday.h"
#include "platform/line_sink.h"

namespace vornix::users {

// Writes the bulletin's lines (code page 437) for the first
// count names (1 to 17).
void WriteBirthdayBulletin(LineSink& sink, const BirthdayList& names, int count,
                           const DateTime& today);

}  // namespace vornix::users
