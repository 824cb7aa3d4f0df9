// The callers list: every listed call of one run, across all nodes, in the
// order the who-called-yesterday bulletin prints them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

#include "common/stamp.h"
#include "common/text.h"

namespace vornix::activity {

// One listed call, as the bulletin shows it.
struct CallerEntry {
  char NewUserMark = ' ';  // '*' when the call added a new user
  Text<5> LoginTime{};     // "HH:MM" from the header line
  Text<24> CallerName{};
  Text<3> NodeText{};  // the node number right-aligned with blanks
  Text<24> CallerFrom{};
  Text<10> BaudText{};  // the connection speed text, or "Local"
};

// Calls in ascending order of stamps; of calls with equal stamps the one
// inserted last comes first (nodes are read in ascending order, so a higher
// node's call precedes a lower node's in the same minute). Calls are appended
// as they are read (a deque, so growing never copies the cells already
// there). Each node's calls come in rising stamps, so the cells fall into a
// few runs of rising stamps, one per node as a rule; at the first look after
// the inserts the runs are merged, O(n log runs), no allocation per call.
class CallerList {
 public:
  using Cell = std::pair<PackedStamp, CallerEntry>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Cell;
    using difference_type = std::ptrdiff_t;
    using pointer = const Cell*;
    using reference = const Cell&;
    const_iterator(const CallerList* list, size_t at) : list_(list), at_(at) {}
    reference operator*() const { return list_->cells_[list_->order_[at_]]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const CallerList* list_;
    size_t at_;
  };

  void Insert(PackedStamp stamp, const CallerEntry& entry) {
    // A stamp no later than the one before starts a new run.
    if (cells_.empty() || uint32_t(stamp) <= uint32_t(cells_.back().first))
      runStarts_.push_back(cells_.size());
    cells_.emplace_back(stamp, entry);
  }
  const_iterator begin() const {
    Order();
    return const_iterator(this, 0);
  }
  const_iterator end() const { return const_iterator(this, cells_.size()); }
  // The i-th call in list order. The first look after inserts orders the
  // list, so it must not come from several threads at once; later looks
  // only read. REQUIRES: i < size().
  const Cell& at(size_t i) const {
    Order();
    return cells_[order_[i]];
  }
  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }

 private:
  void Order() const;
  std::deque<Cell> cells_;               // in insertion order
  std::vector<size_t> runStarts_;        // the first cell of each run of rising stamps
  mutable std::vector<uint32_t> order_;  // cell positions in list order, once ordered
};

inline void InsertCaller(CallerList& list, PackedStamp stamp, const CallerEntry& entry) {
  list.Insert(stamp, entry);
}

}  // namespace vornix::activity
