#include "generator/activity/caller_list.h"

#include <algorithm>

namespace vornix::activity {

namespace {

// The next cell of one run, as the merge holds it.
struct RunHead {
  uint32_t stamp;  // as unsigned, its time order
  uint32_t run;
  uint32_t at;   // the cell
  uint32_t end;  // one past the run's last cell
};

// a comes out of the merge after b: a later stamp, or the same stamp from an
// earlier run (inserted earlier).
bool After(const RunHead& a, const RunHead& b) {
  return a.stamp != b.stamp ? a.stamp > b.stamp : a.run < b.run;
}

}  // namespace

void CallerList::Order() const {
  if (order_.size() == cells_.size()) return;
  const size_t n = cells_.size();
  order_.clear();
  order_.reserve(n);
  // Within a run the stamps rise, so insertion order is list order; between
  // runs a heap of their heads picks the next cell.
  std::vector<RunHead> heap;
  heap.reserve(runStarts_.size());
  for (size_t r = 0; r < runStarts_.size(); ++r) {
    const size_t end = r + 1 < runStarts_.size() ? runStarts_[r + 1] : n;
    heap.push_back({uint32_t(cells_[runStarts_[r]].first), uint32_t(r), uint32_t(runStarts_[r]),
                    uint32_t(end)});
  }
  std::make_heap(heap.begin(), heap.end(), After);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), After);
    RunHead& head = heap.back();
    order_.push_back(head.at);
    if (++head.at == head.end) {
      heap.pop_back();
      continue;
    }
    head.stamp = uint32_t(cells_[head.at].first);
    std::push_heap(heap.begin(), heap.end(), After);
  }
}

}  // namespace vornix::activity
