// The read step of the upgrade: a version 4.0 configuration file as it is on
// disk (layout in old_config_record.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/config_layout.h"
#include "platform/env.h"

namespace vornix {

using NodeRecordBytes = std::array<uint8_t, kNodeStatsSize>;

struct OldConfig {
  // The 2108-byte main record and the search data; what a short file lacks
  // reads as zeros.
  std::array<uint8_t, kOldConfigRecordSize> record{};
  std::array<uint8_t, kSearchDataSize> searchData{};
  // The whole 220-byte node records behind them; a shorter tail is dropped,
  // as no program could use it.
  std::vector<NodeRecordBytes> nodes;

  uint16_t version() const;
};

// Reads the whole file; a failed read throws IoError.
OldConfig ReadOldConfig(Env& env, std::string_view configName);

}  // namespace vornix
