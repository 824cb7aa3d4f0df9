// The activity module: per-node log scan, statistics records, trimming, the
// statistics bulletins and the who-called-yesterday bulletin.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/search_data.h"
#include "platform/config_file.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix {

// config is the run's open configuration, search its search data; nodes[n - 1]
// selects node n. Texts are code page 437 bytes, already cut to 67.
void ProcessActivityLogs(const RunContext& run, ConfigFile& config, const SearchData& search,
                         const std::string& logDir, const std::string& bulletinStem,
                         const std::string& whoYestPath, bool scan, bool combined, bool whoCalled,
                         bool backup, uint8_t trimDays, const std::array<uint8_t, 255>& nodes,
                         Screen& screen);

}  // namespace vornix
