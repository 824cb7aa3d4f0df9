// Running a built program at a fixed date and time with libfaketime
// (package faketime), for end-to-end tests whose output carries the date.
#pragma once

#include <string>
#include <vector>

#include "common/stamp.h"

namespace vornix::testing {

// The libfaketime library (VORNIX_FAKETIME_LIB, or where Debian puts it);
// empty when it is missing.
std::string FakeClockLibrary();

// The environment entries ("NAME=value") that start the program's clock at
// `at`; it moves on from there. The monotonic clock stays real.
std::vector<std::string> FakeClockEnv(const DateTime& at);

}  // namespace vornix::testing
