#include "generator/activity/caller_list.h"

#include <algorithm>

namespace vornix::activity {

void CallerList::Order() const {
  if (order_.size() == cells_.size()) return;
  // One key per call: the stamp (as unsigned, its time order) above the
  // complement of its insertion position, so that of equal stamps the later
  // insertion sorts first.
  std::vector<uint64_t> keys(cells_.size());
  for (size_t i = 0; i < cells_.size(); ++i) {
    uint64_t stamp = uint32_t(cells_[i].first);
    keys[i] = (stamp << 32) | uint32_t(~uint32_t(i));
  }
  std::sort(keys.begin(), keys.end());
  order_.resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) order_[i] = ~uint32_t(keys[i]);
}

}  // namespace vornix::activity
