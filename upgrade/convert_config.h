// Builds the current main record from a version 4.0 main record.
#pragma once

#include <cstdint>
#include <span>

#include "common/config_record.h"

namespace vornix {

// The new ConfigRecord for an old 2108-byte record: Version 1034, the old
// flags, selections, names and paths carried over, the settings the old
// layout lacks switched off (Reserved3 is 1), the bytes behind every text 0.
// REQUIRES: old.size() >= kOldConfigRecordSize (pad a short file with zeros).
ConfigRecord ConvertOldConfig(std::span<const uint8_t> old);

}  // namespace vornix
