/*
 * Turns a configuration record into the ordered list of bulletins for the site. It only forms
 * names and never looks at the disk, so an entry says nothing about whether its file exists.
 * Configured paths go through AddNamed, while the statistics files are composed from a shared
 * stem.
 */
#include "tools/view/site_bulletins.h"

#include "common/text.h"

namespace vornix {

namespace {

void AddNamed(std::vector<SiteBulletin>& out, std::string title, std::string pageName,
              const PathText& path, BulletinKind kind = BulletinKind::kDisplayCodes,
              bool barChart = false) {
  if (path.empty()) return;
  out.push_back({std::move(title), std::move(pageName), path.str(), kind, barChart});
}

}  // namespace

std::vector<SiteBulletin> NamedBulletins(const ConfigRecord& c) {
  std::vector<SiteBulletin> out;
  AddNamed(out, "Who called yesterday", "whoyest.html", c.WhoYestPath);

  // The activity module cuts the stem to a path's capacity before it adds
  // the node number and extension.
  const std::string stem =
      Cut(c.NodeBulletinDir.str() + c.BulletinPrefix.str(), PathText::kCapacity);
  // Added without a test for emptiness, so this entry is in the list whatever the configuration
  // holds.
  out.push_back({"Statistics, all nodes", "stats-all.html", stem + "000.BBS"});
  // Nodes count from 1 but the array from 0: node 3 is read from NodesToProcess[2] and gives
  // "stats-003.html" and stem + "003.BBS".
  for (int node = 1; node <= int(c.NodesToProcess.size()); ++node) {
    if (!IsSet(c.NodesToProcess[node - 1])) continue;
    const std::string nnn = PadLeft(node, 3, '0');
    out.push_back({"Statistics, node " + std::to_string(node), "stats-" + nnn + ".html",
                   stem + nnn + ".BBS"});
  }

  AddNamed(out, "Top uploaders and downloaders", "topupdn.html", c.TopUpDnPath);
  AddNamed(out, "Top callers and message writers", "topcalls.html", c.TopCallsPath);
  AddNamed(out, "Today's birthdays", "birthdays.html", c.BirthdayPath);
  AddNamed(out, "Top fifteen files", "topfiles.html", c.TopFilesPath);
  AddNamed(out, "File listing", "filelist.html", c.FileListPath, BulletinKind::kPlainText);
  AddNamed(out, "Bar chart", "barchart.html", c.BarChartPath, BulletinKind::kDisplayCodes, true);
  return out;
}

}  // namespace vornix
