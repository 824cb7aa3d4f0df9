// What every part of one generator run shares: the host (or a test's stand-in)
// and the run's date and time, read once when the run starts, so that every
// bulletin and the trimming of a run that crosses midnight agree on the day.
#pragma once

#include "common/day_number.h"
#include "common/stamp.h"
#include "platform/env.h"

namespace vornix {

struct RunContext {
  Env& env;
  DateTime now;

  CalendarDate today() const { return {now.year, now.month, now.day}; }
};

}  // namespace vornix
