// What every part of one generator run shares: the host (or a test's stand-in)
// and the run's date and time, read once when the run starts, so that every
// bulletin and the trimming of a run that crosses midnight agree on the day.
#pragma once

#include "common/day_number.h"
#include "common/stamp.h"
#include "platform/env.h"

namespace vornix {

struct RunContext {
  Env& Host;     // files, clock and memory
  DateTime Now;  // the run's date and time

  CalendarDate Today() const { return {Now.Year, Now.Month, Now.Day}; }
};

}  // namespace vornix
