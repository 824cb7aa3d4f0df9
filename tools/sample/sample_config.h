// Configuration files the sample maker writes: the sample BBS's VORNIXNT.CFG,
// and a fresh configuration for a sysop starting out.
#pragma once

#include <string>

#include "common/config_record.h"
#include "common/search_data.h"

namespace vornix::sample {

inline constexpr const char* kSampleBulletinDir = "bulletins/";
inline constexpr const char* kSampleBulletinPrefix = "VRNIX";

// The sample's main record. bbsDir ends in a separator and holds everything;
// the bulletins go to bbsDir + "bulletins/". Every flag is on, logs are
// trimmed to 7 days with a backup, nodes 1..nodes and areas 1..areas are
// selected, SYSOP and GUEST are excluded.
ConfigRecord SampleConfigRecord(const std::string& bbsDir, int nodes, int areas);
// The sample's search data: the usual tables and the sample's BBS and sysop names.
SearchData SampleSearchData();
// The usual speed, protocol and activity tables (what to look for in the
// logs and what the bulletins call it), the BBS and sysop names empty.
SearchData UsualSearchTables();
// The whole file: main record, search data and a zeroed record per node.
std::string SampleConfigFile(const std::string& bbsDir, int nodes, int areas);
// The longest path the sample's main record holds for bbsDir (the
// configuration keeps at most 67 characters).
size_t LongestSamplePath(const std::string& bbsDir);

// A fresh configuration: the main record all zero apart from Version 1034,
// BbsDir and NodeBulletinDir (both dir, which must end in a separator), and
// the usual search tables, so that its first run counts the calls under
// their speeds, protocols and activities. The head alone
// (kConfigHeadSize bytes): no node records yet (the editor's Init Node adds
// them).
std::string FreshConfigFile(const std::string& dir);

}  // namespace vornix::sample
