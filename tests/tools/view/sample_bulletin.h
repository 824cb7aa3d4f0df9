// A who-called bulletin laid out as the generator writes it, with two pages,
// a caller whose name is markup, and the BBS's colours and box characters.
#pragma once

#include <string>

namespace vornix::testing {

std::string SampleWhoCalledBulletin();

}  // namespace vornix::testing
