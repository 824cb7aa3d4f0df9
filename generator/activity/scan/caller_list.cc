#include "generator/activity/scan/caller_list.h"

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
bool ComesAfter(const RunHead& a, const RunHead& b) {
  return a.stamp != b.stamp ? a.stamp > b.stamp : a.run < b.run;
}

}  // namespace

void CallerList::Absorb(CallerList&& part) {
  if (part.size_ == 0) return;
  const uint32_t shift = uint32_t(chunks_.size()) << kChunkBits;
  // Its first call starts a run here as its insert would have.
  size_t from = 0;
  if (size_ > 0 && uint32_t(part.chunks_[0].cells[0].first) > uint32_t(last_)) from = 1;
  for (size_t r = from; r < part.runStarts_.size(); ++r) {
    runStarts_.push_back(part.runStarts_[r] + shift);
  }
  for (Chunk& chunk : part.chunks_) chunks_.push_back(std::move(chunk));
  size_ += part.size_;
  last_ = part.last_;
  order_.clear();
  part = CallerList();
}

void CallerList::Order() const {
  if (order_.size() == size_) return;
  const size_t n = size_;
  const uint32_t endPlace = uint32_t(chunks_.size()) << kChunkBits;
  order_.clear();
  order_.reserve(n);
  // Within a run the stamps rise, so insertion order is list order; between
  // runs a heap of their heads picks the next cell.
  std::vector<RunHead> heap;
  heap.reserve(runStarts_.size());
  for (size_t r = 0; r < runStarts_.size(); ++r) {
    const uint32_t end = r + 1 < runStarts_.size() ? runStarts_[r + 1] : endPlace;
    heap.push_back({uint32_t(CellAt(runStarts_[r]).first), uint32_t(r), runStarts_[r], end});
  }
  std::make_heap(heap.begin(), heap.end(), ComesAfter);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), ComesAfter);
    RunHead& head = heap.back();
    order_.push_back(head.at);
    head.at = PlaceAfter(head.at);
    if (head.at == head.end) {
      heap.pop_back();
      continue;
    }
    head.stamp = uint32_t(CellAt(head.at).first);
    std::push_heap(heap.begin(), heap.end(), ComesAfter);
  }
}

}  // namespace vornix::activity
