#include "generator/activity/trim_log.h"

namespace vornix {

// Placeholder until log trimming lands.
void TrimLog(const std::string&, int, bool, Screen&) {}

}  // namespace vornix
