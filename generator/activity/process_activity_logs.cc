#include "generator/activity/process_activity_logs.h"

#include <optional>

#include "common/node_stats.h"
#include "common/text.h"
#include "generator/activity/caller_list.h"
#include "generator/activity/node_log.h"
#include "generator/activity/stats_bulletin.h"
#include "generator/activity/who_called.h"
#include "platform/file.h"

namespace vornix {

void ProcessActivityLogs(const RunContext& run, ConfigFile& config, const SearchData& search,
                         const std::string& logDir, const std::string& bulletinStem,
                         const std::string& whoYestPath, bool scan, bool combined, bool whoCalled,
                         bool backup, uint8_t trimDays, const std::array<uint8_t, 255>& nodes,
                         Screen& screen) {
  NodeStats allNew;
  NodeStats allHistory;
  int nodeCount = 0;
  CallerList callers;

  for (int n = 1; n <= 255; ++n) {
    if (nodes[n - 1] == 0) continue;
    const std::string nnn = PadLeft(n, 3, '0');
    screen.InfoLine("Processing Node " + nnn);
    std::optional<std::string> entry = run.env.FindEntry(logDir + "Activity." + nnn);
    if (!entry) continue;

    NodeStats history;
    NodeStats newCalls;
    bool recordRead =
        ProcessNodeLog(run, config, logDir + *entry, bulletinStem + nnn + ".BBS", search, history,
                       newCalls, n, callers, scan, backup, trimDays, screen);
    if (combined && scan && recordRead) {
      MergeNodeStats(newCalls, allNew);
      MergeNodeStats(history, allHistory);
      ++nodeCount;
    }
  }

  if (combined && scan)
    WriteStatsBulletin(run.env, bulletinStem + "000.BBS", allNew, allHistory, search, nodeCount,
                       true, PackStamp(run.now));
  if (whoCalled) WriteWhoCalled(run.env, callers, whoYestPath);
}

}  // namespace vornix
