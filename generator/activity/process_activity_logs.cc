#include "generator/activity/process_activity_logs.h"

namespace vornix {

// Placeholder until the activity module lands.
void ProcessActivityLogs(const std::string&, const std::string&, const std::string&,
                         const std::string&, bool, bool, bool, bool, uint8_t,
                         const std::array<uint8_t, 255>&, Screen&) {}

}  // namespace vornix
