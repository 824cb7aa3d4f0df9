// NodeStats: one node's activity statistics, 55 LongInts (220 bytes):
//     0 SinceStamp   4 LastStamp   8 BaudCalls[5]   28 BaudCps[5]
//    48 BaudCpsCount[5]   68 ProtocolUses[7]   96 ProtocolCps[7]
//   124 ProtocolCpsCount[7]   152 ActivityCount[17]
// The same layout holds a run's new calls (CPS fields are sums until
// FinishDayAverages) and the all-nodes totals.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/config_record.h"
#include "common/search_data.h"
#include "common/stamp.h"

namespace vornix {

struct NodeStats {
  PackedStamp SinceStamp = 0;
  PackedStamp LastStamp = 0;
  std::array<int32_t, kBaudEntries> BaudCalls{};
  std::array<int32_t, kBaudEntries> BaudCps{};
  std::array<int32_t, kBaudEntries> BaudCpsCount{};
  std::array<int32_t, kProtocolEntries> ProtocolUses{};
  std::array<int32_t, kProtocolEntries> ProtocolCps{};
  std::array<int32_t, kProtocolEntries> ProtocolCpsCount{};
  std::array<int32_t, kActivityEntries> ActivityCount{};

  // Bytes missing at the end (a short read) count as 0.
  static NodeStats Decode(std::span<const uint8_t> bytes);
  std::array<uint8_t, kNodeStatsSize> Encode() const;
  bool operator==(const NodeStats&) const = default;
};

// Sets all 55 values to 0 (byte for byte what Init Node writes).
void ClearNodeStats(NodeStats& record);
// Turns the CPS sums of a new-calls record into averages (remainder dropped).
void FinishDayAverages(NodeStats& record);
// Folds source into target: stamps keep the later LastStamp and the earlier
// set SinceStamp; counts add up; CPS averages are weighted by their counts.
// The products are formed in 64 bits so busy nodes cannot overflow them.
void MergeNodeStats(const NodeStats& source, NodeStats& target);

}  // namespace vornix
