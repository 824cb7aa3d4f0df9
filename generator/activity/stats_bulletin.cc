#include "generator/activity/stats_bulletin.h"

#include "platform/clock.h"

namespace vornix {

PackedStamp NowStamp() { return PackStamp(Now()); }

// Placeholder until the statistics bulletin lands.
void WriteStatsBulletin(const std::string&, const NodeStats&, const NodeStats&,
                        const SearchData&, int, bool) {}

}  // namespace vornix
