// vornixview --site: the day's bulletins as a small static web site. Reads
// the configuration and the BBS's makewild.dat the way vornix does, finds
// every bulletin the configuration names that exists, and writes one page for
// each and index.html into a directory, each page whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"

namespace vornix {

struct SiteRequest {
  std::string outDir;                       // made when it is missing
  std::string configName = "VORNIXNT.CFG";  // a DOS-style name, as vornix takes it
  bool showPauses = false;
  // The history of vornix --history: adds trends.html and new-files.xml.
  std::optional<std::string> historyDir;
};

struct SiteResult {
  std::vector<std::string> pages;  // the page names written, index.html last
};

// Writes the site with the files of env. The pages come first and the index last, so the index
// never links a page that is not there; each page replaces the old one in
// one step, and a page that fails keeps its old content. A missing or short
// configuration or makewild.dat, an unreadable bulletin or a failed write
// throws IoError; so does a page that would replace one of the files it is
// made from (access denied, before anything is written).
SiteResult BuildSite(Env& env, const SiteRequest& request);

}  // namespace vornix
