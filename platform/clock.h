// Today's date and time. The programs read the host clock; tests fix it.
#pragma once

#include <optional>

#include "common/stamp.h"

namespace vornix {

// The current local date and time (seconds included), or the fixed time.
DateTime Now();
// Fixes what Now() returns; nullopt goes back to the host clock.
void SetFixedNow(std::optional<DateTime> fixed);

}  // namespace vornix
