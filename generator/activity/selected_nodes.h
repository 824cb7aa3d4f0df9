// The nodes a run selects, in the order their turns come, each with the
// name its log is looked for under.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vornix::activity {

struct SelectedNode {
  int Node = 0;
  std::string LogName;  // log directory + "Activity." + nnn
};

// The nodes n from 1 to 255 for which nodes[n - 1] is not 0, in that order.
std::vector<SelectedNode> SelectedNodes(const std::array<uint8_t, 255>& nodes,
                                        const std::string& logDir);

}  // namespace vornix::activity
