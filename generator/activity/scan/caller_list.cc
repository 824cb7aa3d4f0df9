#include "generator/activity/scan/caller_list.h"

#include <algorithm>
#include <vector>

namespace vornix::activity {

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

// The runs as stretches of consecutive places (a run goes on across the
// partly filled last chunk of a list handed over), and where a stamp range
// begins in each.
struct CallerList::Runs {
  struct Stretch {
    uint32_t from, to;  // places [from, to), consecutive cells
  };
  std::vector<std::vector<Stretch>> stretches;  // per run
};

CallerList::Runs CallerList::RunStretches() const {
  Runs runs;
  const uint32_t endPlace = uint32_t(chunks_.size()) << kChunkBits;
  runs.stretches.resize(runStarts_.size());
  for (size_t r = 0; r < runStarts_.size(); ++r) {
    const uint32_t start = runStarts_[r];
    const uint32_t end = r + 1 < runStarts_.size() ? runStarts_[r + 1] : endPlace;
    for (uint32_t c = start >> kChunkBits; c < chunks_.size() && (c << kChunkBits) < end; ++c) {
      const uint32_t from = std::max(start, c << kChunkBits);
      const uint32_t to = std::min(end, (c << kChunkBits) + chunks_[c].size);
      if (from < to) runs.stretches[r].push_back({from, to});
    }
  }
  return runs;
}

namespace {

// Where a merge of one run starts: its stretch and place, and how many of its
// cells come before.
struct RunCursor {
  size_t stretch = 0;
  uint32_t at = 0;
  size_t before = 0;
};

template <typename StampAt>
RunCursor FirstAtOrAfter(const std::vector<CallerList::Runs::Stretch>& run, uint64_t low,
                         StampAt stampAt) {
  RunCursor cursor;
  for (; cursor.stretch < run.size(); ++cursor.stretch) {
    const auto& s = run[cursor.stretch];
    if (stampAt(s.to - 1) < low) {
      cursor.before += s.to - s.from;
      continue;
    }
    uint32_t lo = s.from, hi = s.to - 1;  // stampAt(hi) >= low
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (stampAt(mid) < low) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    cursor.at = lo;
    cursor.before += lo - s.from;
    return cursor;
  }
  return cursor;
}

}  // namespace

void CallerList::MergeRange(const Runs& runs, uint64_t low, uint64_t high, uint32_t* out) const {
  auto stampAt = [this](uint32_t place) { return uint64_t(uint32_t(CellAt(place).first)); };
  struct Head {
    uint32_t stamp;
    uint32_t run;
    uint32_t at;
    uint32_t to;  // the end of the stretch at is in
    size_t stretch;
  };
  auto comesAfter = [](const Head& a, const Head& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.run < b.run;
  };
  std::vector<Head> heap;
  heap.reserve(runs.stretches.size());
  for (size_t r = 0; r < runs.stretches.size(); ++r) {
    const auto& run = runs.stretches[r];
    RunCursor c = FirstAtOrAfter(run, low, stampAt);
    if (c.stretch == run.size() || stampAt(c.at) >= high) continue;
    heap.push_back({uint32_t(stampAt(c.at)), uint32_t(r), c.at, run[c.stretch].to, c.stretch});
  }
  std::make_heap(heap.begin(), heap.end(), comesAfter);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), comesAfter);
    Head& head = heap.back();
    *out++ = head.at;
    if (++head.at == head.to) {
      const auto& run = runs.stretches[head.run];
      if (++head.stretch == run.size()) {
        heap.pop_back();
        continue;
      }
      head.at = run[head.stretch].from;
      head.to = run[head.stretch].to;
    }
    head.stamp = uint32_t(stampAt(head.at));
    if (head.stamp >= high) {
      heap.pop_back();
      continue;
    }
    std::push_heap(heap.begin(), heap.end(), comesAfter);
  }
}

void CallerList::Order(WorkPool* pool) const {
  if (order_.size() == size_) return;
  const Runs runs = RunStretches();
  order_.assign(size_, 0);
  constexpr uint64_t kAfterAll = uint64_t(1) << 32;
  constexpr size_t kFewest = 1 << 16;  // calls worth splitting
  if (!pool || pool->size() < 2 || size_ < kFewest) {
    MergeRange(runs, 0, kAfterAll, order_.data());
    return;
  }
  // Ranges of stamps, about as many calls each, from a sample of the stamps:
  // calls of one stamp fall into one range, so the ranges merged side by
  // side and put one after the other are the list merged whole.
  std::vector<uint32_t> sample;
  for (const Chunk& chunk : chunks_) {
    for (uint32_t i = 0; i < chunk.size; i += 64) sample.push_back(uint32_t(chunk.cells[i].first));
  }
  std::sort(sample.begin(), sample.end());
  const size_t ranges = size_t(pool->size()) * 2;
  std::vector<uint64_t> bounds = {0};
  for (size_t k = 1; k < ranges; ++k) {
    const uint64_t b = sample[sample.size() * k / ranges];
    if (b > bounds.back()) bounds.push_back(b);
  }
  bounds.push_back(kAfterAll);
  // Where each range's calls go: the calls before its low bound.
  auto stampAt = [this](uint32_t place) { return uint64_t(uint32_t(CellAt(place).first)); };
  std::vector<size_t> offsets(bounds.size() - 1, 0);
  pool->Run(offsets.size(), [&](size_t range) {
    for (const auto& run : runs.stretches) {
      offsets[range] += FirstAtOrAfter(run, bounds[range], stampAt).before;
    }
  });
  pool->Run(offsets.size(), [&](size_t range) {
    MergeRange(runs, bounds[range], bounds[range + 1], order_.data() + offsets[range]);
  });
}

}  // namespace vornix::activity
