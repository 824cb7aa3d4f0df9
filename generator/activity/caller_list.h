// The callers list: every listed call of one run, across all nodes, in the
// order the who-called-yesterday bulletin prints them.
#pragma once

#include <cstddef>
#include <map>

#include "common/stamp.h"
#include "common/text.h"

namespace vornix {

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
// node's call precedes a lower node's in the same minute). Inserting costs
// O(log n).
class CallerList {
 public:
  using Cells = std::multimap<PackedStamp, CallerEntry>;
  using const_iterator = Cells::const_iterator;

  void Insert(PackedStamp stamp, const CallerEntry& entry) {
    // Just before the first cell whose stamp is not less than the new one.
    cells_.emplace_hint(cells_.lower_bound(stamp), stamp, entry);
  }
  const_iterator begin() const { return cells_.begin(); }
  const_iterator end() const { return cells_.end(); }
  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }

 private:
  Cells cells_;
};

inline void InsertCaller(CallerList& list, PackedStamp stamp, const CallerEntry& entry) {
  list.Insert(stamp, entry);
}

}  // namespace vornix
