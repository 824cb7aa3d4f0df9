// What the run driver asks of the activity module, and what the module
// computed for the run's report.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "generator/activity/scan/call_chart.h"
#include "generator/activity/scan/caller_list.h"

namespace vornix::activity {

// The statistics bulletin of node (1 to 255; 0 for all nodes):
// stem + nnn + ".BBS".
std::string NodeBulletinName(const std::string& stem, int node);

// What the run driver asks of the module. Texts are code page 437 bytes,
// already cut to 67.
struct ActivityJob {
  SearchData Search;         // the configuration's search tables
  std::string LogDir;        // where Activity.nnn lie (BbsDir)
  std::string BulletinStem;  // node bulletins are stem + nnn + ".BBS"
  std::string WhoYestPath;
  std::string BarChartPath;
  bool Scan = false;                 // count new calls, update the records, node bulletins
  bool Combined = false;             // with Scan: the all-nodes bulletin (stem + "000.BBS")
  bool WhoCalled = false;            // the who-called-yesterday bulletin
  bool BarChart = false;             // the bar-chart bulletin of the calls the logs keep
  bool CountChart = false;           // the chart's figures without its bulletin (the history)
  bool Backup = false;               // trimming keeps the untrimmed log
  uint8_t TrimDays = 0;              // 0: no trimming
  std::array<uint8_t, 255> Nodes{};  // Nodes[n - 1] selects node n
  // The calls per day the history kept (serial day -> calls), for the days
  // of the chart that the trimmed logs no longer cover.
  std::map<int64_t, int64_t> StoredDays;

  bool ChartCounted() const { return BarChart || CountChart; }
};

// One node's figures: this run's new calls and the history as written back.
struct NodeFigures {
  int Node = 0;  // for the all-nodes totals: the number of nodes in them
  NodeStats NewCalls;
  NodeStats History;
};

// What the module computed, for the run's report; each part only when the
// job asked for it.
struct ActivityResult {
  std::vector<NodeFigures> Nodes;       // with Scan: each node whose record was written back
  std::optional<NodeFigures> AllNodes;  // with Scan and Combined
  std::optional<CallerList> WhoCalled;  // with WhoCalled
  std::optional<CallChart> Chart;       // with BarChart or CountChart
  // A selected node's record lies beyond the end of the configuration file
  // ("Critical Error.  Config file not set up correctly!"): that node was
  // neither counted nor trimmed; the others were.
  bool Incomplete = false;
};

}  // namespace vornix::activity
