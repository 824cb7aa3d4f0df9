/*
 * Turns the per-node flags into the run's ordered node list; node n is read at index n - 1, so
 * index 0 yields Activity.001.
 */
#include "generator/activity/selected_nodes.h"

#include "generator/activity/scan/node_log.h"

namespace vornix::activity {

std::vector<SelectedNode> SelectedNodes(const std::array<uint8_t, 255>& nodes,
                                        const std::string& logDir) {
  std::vector<SelectedNode> selected;
  for (int n = 1; n <= int(nodes.size()); ++n) {
    if (nodes[size_t(n - 1)] != 0) selected.push_back({n, NodeLogName(logDir, n)});
  }
  return selected;
}

}  // namespace vornix::activity
