// The sample BBS of vornixsample with the bulletins that vornix writes on it,
// for the web site's end-to-end and browser tests, and a reader of the text
// a page shows in its screens.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix::testing {

// Makes the sample BBS in dir/bbs (one day of calls up to now, 4 nodes) and
// runs vornix there. Returns what went wrong, or nothing.
std::string MakeSampleBbs(const TempDir& dir);

// The page names the sample's bulletins get, index.html last.
std::vector<std::string> SamplePageNames();

// A bar chart in the BBS's colours, for a BBS whose vornix has written none.
std::string SampleBarChart();

// Runs vornixview --site OUTDIR [more] in dir/bbs, with local time as UTC.
ProgramResult RunSite(const TempDir& dir, const std::string& outDir,
                      const std::vector<std::string>& more = {},
                      const std::vector<std::string>& env = {});

// The text of a page's screens, as a reader sees it: every <pre> in order,
// tags removed and entities decoded.
std::string ScreenText(const std::string& page);

// The value of the page's <title>.
std::string PageTitle(const std::string& page);

}  // namespace vornix::testing
