// The callers list: nodes are read one after the other, each log in rising
// time order, so every node after the first inserts its calls among those
// already listed; the nodes' runs are merged in time linear in the calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "bench/bench_data.h"
#include "generator/activity/bulletins/who_called_bulletin.h"
#include "generator/activity/scan/caller_list.h"
#include "platform/work_pool.h"

namespace vornix::bench {
namespace {

using activity::CallerEntry;
using activity::CallerList;
using activity::InsertCaller;
using activity::WriteWhoCalled;

constexpr int kNodes = 16;

// Per node, its calls' stamps in rising order: distinct minutes of the last
// 70 days, picked like the sample maker picks them.
std::vector<std::vector<PackedStamp>> NodeStamps(int64_t callsPerNode) {
  std::vector<std::vector<PackedStamp>> nodes(kNodes);
  const DateTime now = BenchNow();
  const int64_t lastDay = SerialDay(now.Year, now.Month, now.Day);
  const int64_t minutes = 70 * 1440;
  uint64_t state = 12345;
  for (int n = 0; n < kNodes; ++n) {
    std::vector<int64_t> picked;
    int64_t left = callsPerNode;
    for (int64_t t = 0; t < minutes && left > 0; ++t) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      if (int64_t((state >> 33) % uint64_t(minutes - t)) < left) {
        picked.push_back(t);
        --left;
      }
    }
    for (int64_t t : picked) {
      int64_t minute = (lastDay - 70) * 1440 + t;
      int year, month, day;
      DateOfSerialDay(minute / 1440, year, month, day);
      int of = int(minute % 1440);
      nodes[size_t(n)].push_back(PackStamp(DateTime{year, month, day, of / 60, of % 60, 0}));
    }
  }
  return nodes;
}

void BM_InsertCaller(benchmark::State& state) {
  const std::vector<std::vector<PackedStamp>> nodes = NodeStamps(state.range(0));
  CallerEntry entry;
  entry.CallerName.Set("John Q. Smith");
  entry.CallerFrom.Set("Springfield, IL");
  entry.BaudText.Set("14400");
  for (auto _ : state) {
    CallerList list;
    for (const std::vector<PackedStamp>& stamps : nodes) {
      for (PackedStamp stamp : stamps) InsertCaller(list, stamp, entry);
    }
    // The first look at the list puts it in bulletin order.
    benchmark::DoNotOptimize(list.begin()->first);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kNodes);
  state.SetComplexityN(state.range(0) * kNodes);
}
BENCHMARK(BM_InsertCaller)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Putting a full callers list (16 nodes of n calls, each node's list read
// apart and handed over, as the run does) in bulletin order, on t threads:
// the nodes' runs merged whole on 1, by ranges of stamps side by side on more.
void BM_OrderCallers(benchmark::State& state) {
  const std::vector<std::vector<PackedStamp>> nodes = NodeStamps(state.range(0));
  CallerEntry entry;
  entry.CallerName.Set("John Q. Smith");
  WorkPool pool(unsigned(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    CallerList list;
    for (const std::vector<PackedStamp>& stamps : nodes) {
      CallerList part;
      for (PackedStamp stamp : stamps) InsertCaller(part, stamp, entry);
      list.Absorb(std::move(part));
    }
    state.ResumeTiming();
    list.OrderOn(pool);
    benchmark::DoNotOptimize(list.at(0).first);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kNodes);
}
BENCHMARK(BM_OrderCallers)
    ->Args({100000, 1})
    ->Args({100000, 4})
    ->Args({100000, 15})
    ->Unit(benchmark::kMillisecond);

// The who-called-yesterday bulletin's lines for a full callers list (the
// lines are counted, not stored), on 1 thread and on 4.
void BM_WriteWhoCalled(benchmark::State& state) {
  CallerEntry entry;
  entry.LoginTime.Set("14:32");
  entry.CallerName.Set("John Q. Smith");
  entry.CallerFrom.Set("Springfield, IL");
  entry.NodeText.Set(" 12");
  entry.BaudText.Set("14400");
  CallerList list;
  for (const std::vector<PackedStamp>& stamps : NodeStamps(state.range(0) / kNodes)) {
    for (PackedStamp stamp : stamps) InsertCaller(list, stamp, entry);
  }
  // Counts the bytes the file would hold.
  class CountingSink : public LineSink {
   public:
    size_t bytes = 0;

   protected:
    void Put(std::string_view line) override { bytes += line.size() + 2; }
    void PutLines(std::string_view lines) override { bytes += lines.size(); }
  };
  for (auto _ : state) {
    CountingSink sink;
    WriteWhoCalled(list, sink, unsigned(state.range(1)));
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(list.size()));
}
BENCHMARK(BM_WriteWhoCalled)
    ->Args({100000, 1})
    ->Args({100000, 4})
    ->Args({1600000, 1})
    ->Args({1600000, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornix::bench
