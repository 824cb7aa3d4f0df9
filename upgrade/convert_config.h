// The convert step of the upgrade: the current layout's records from a
// version 4.0 file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/config_record.h"
#include "platform/config_file.h"
#include "upgrade/old_config_file.h"

namespace vornix {

// The new ConfigRecord for an old 2108-byte record: Version 1034, the old
// flags, selections, names and paths carried over, the settings the old
// layout lacks switched off (Reserved3 is 1), the bytes behind every text 0.
// REQUIRES: old.size() >= kOldConfigRecordSize (pad a short file with zeros).
ConfigRecord ConvertOldConfig(std::span<const uint8_t> old);

// The new file's contents: the converted main record, then the search data
// and the node records exactly as the old file holds them.
struct NewConfig {
  ConfigHead head;
  std::vector<NodeRecordBytes> nodes;
};
NewConfig ConvertOldFile(const OldConfig& old);

}  // namespace vornix
