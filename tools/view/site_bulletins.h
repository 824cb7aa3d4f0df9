// The bulletins a configuration names, as the web site shows them: each with
// the title a reader understands, the page it gets and where vornix writes it.
#pragma once

#include <string>
#include <vector>

#include "common/config_record.h"

namespace vornix {

enum class BulletinKind {
  kDisplayCodes,  // CP437 with "@CLS@", "@PAUSE@" and colour codes
  kPlainText,     // the file listing: CP437 text for downloading, no codes
};

struct SiteBulletin {
  std::string title;     // "Statistics, node 3"
  std::string pageName;  // "stats-003.html": lower case, stable from run to run
  std::string dosName;   // the bulletin file, as the configuration names it
  BulletinKind kind = BulletinKind::kDisplayCodes;
  bool barChart = false;
};

// Every bulletin the configuration can name, whether or not it exists, in
// the order of the site's index: who called yesterday, the statistics of all
// nodes, then of each node selected in NodesToProcess (file names as vornix
// forms them: NodeBulletinDir + BulletinPrefix + nnn + ".BBS"), the user
// bulletins, the file bulletins and the bar chart. Paths left empty in the
// configuration are left out.
std::vector<SiteBulletin> NamedBulletins(const ConfigRecord& config);

}  // namespace vornix
