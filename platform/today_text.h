// Today's date from the clock as the text MM/DD/YYYY (e.g. 05/06/1992).
#pragma once

#include <string>

namespace vornix {

std::string TodayText();

}  // namespace vornix
