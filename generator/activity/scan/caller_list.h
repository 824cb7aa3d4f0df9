// The callers list: every listed call of one run, across all nodes, in the
// order the who-called-yesterday bulletin prints them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "common/stamp.h"
#include "common/text.h"
#include "platform/work_pool.h"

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
// as they are read, into chunks of a fixed size (growing never copies the
// cells already there, and a node's list read on another thread is handed
// over whole). Each node's calls come in rising stamps, so the cells fall
// into a few runs of rising stamps, one per node as a rule; at the first look
// after the inserts the runs are merged, O(n log runs), no allocation per
// call.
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
    reference operator*() const { return list_->CellAt(list_->order_[at_]); }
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
    if (size_ == 0 || uint32_t(stamp) <= uint32_t(last_)) runStarts_.push_back(NextPlace());
    if (chunks_.empty() || chunks_.back().size == kChunkCells) {
      chunks_.push_back({std::make_unique_for_overwrite<Cell[]>(kChunkCells), 0});
    }
    Chunk& chunk = chunks_.back();
    chunk.cells[chunk.size++] = Cell(stamp, entry);
    last_ = stamp;
    ++size_;
  }
  // Inserts part's calls after those here, as if they had been inserted here
  // one by one in part's insertion order. Takes over part's cells without
  // copying them; part is left empty.
  void Absorb(CallerList&& part);

  const_iterator begin() const {
    Order();
    return const_iterator(this, 0);
  }
  const_iterator end() const { return const_iterator(this, size_); }
  // The i-th call in list order. The first look after inserts orders the
  // list, so it must not come from several threads at once; later looks
  // only read. REQUIRES: i < size().
  const Cell& at(size_t i) const {
    Order();
    return CellAt(order_[i]);
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Orders the list now, merging ranges of stamps side by side on the pool's
  // threads; looks from several threads may follow at once.
  void OrderOn(WorkPool& pool) const { Order(&pool); }

  struct Runs;

 private:
  // A cell's place: its chunk's index times kChunkCells plus its index in the
  // chunk. Only the last chunk of a list handed over may be partly filled,
  // so places have gaps there.
  static constexpr uint32_t kChunkBits = 10;
  static constexpr uint32_t kChunkCells = 1u << kChunkBits;
  struct Chunk {
    std::unique_ptr<Cell[]> cells;
    uint32_t size = 0;
  };
  const Cell& CellAt(uint32_t place) const {
    return chunks_[place >> kChunkBits].cells[place & (kChunkCells - 1)];
  }
  // The place the next insert takes.
  uint32_t NextPlace() const {
    if (chunks_.empty() || chunks_.back().size == kChunkCells) {
      return uint32_t(chunks_.size()) << kChunkBits;
    }
    return (uint32_t(chunks_.size() - 1) << kChunkBits) | chunks_.back().size;
  }
  // The place after place in insertion order (past the end: the place a new
  // chunk would start at).
  uint32_t PlaceAfter(uint32_t place) const {
    const uint32_t c = place >> kChunkBits;
    if ((place & (kChunkCells - 1)) + 1 < chunks_[c].size) return place + 1;
    return (c + 1) << kChunkBits;
  }
  void Order(WorkPool* pool = nullptr) const;
  Runs RunStretches() const;
  // Puts into out, in list order, the places of the cells with stamps (as
  // unsigned) in [low, high).
  void MergeRange(const Runs& runs, uint64_t low, uint64_t high, uint32_t* out) const;

  std::vector<Chunk> chunks_;
  size_t size_ = 0;
  PackedStamp last_ = 0;                 // the stamp inserted last
  std::vector<uint32_t> runStarts_;      // the place of each run's first cell
  mutable std::vector<uint32_t> order_;  // the cells' places in list order, once ordered
};

inline void InsertCaller(CallerList& list, PackedStamp stamp, const CallerEntry& entry) {
  list.Insert(stamp, entry);
}

}  // namespace vornix::activity
