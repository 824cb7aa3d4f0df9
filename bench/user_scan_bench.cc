// The one pass over allusers.dat: decoding each record, the four top-ten
// tables and the birthday list, from a file kept in the page cache.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/bench_data.h"
#include "generator/users/user_scan.h"
#include "platform/buffered_reader.h"
#include "platform/file.h"
#include "platform/screen.h"
#include "tests/support/temp_dir.h"

namespace vornix::bench {
namespace {

using users::ExclusionList;
using users::ScanProgress;
using users::ScanUsers;
using users::UserScan;

constexpr uint16_t kExtraDwords = 2;  // as the sample's makewild.dat says

void BM_ScanUsers(benchmark::State& state) {
  testing::TempDir dir;
  const std::string path = dir / "allusers.dat";
  WriteSampleUsers(path, uint64_t(state.range(0)));
  const ExclusionList excluded(std::array<std::string, 10>{"SYSOP", "GUEST"});
  const int64_t bytes = File::Open(path, Access::kRead).Size();
  Screen screen;
  for (auto _ : state) {
    File users = File::Open(path, Access::kRead);
    BufferedReader reader(users);
    ScanProgress progress(screen);
    UserScan scan = ScanUsers(reader, kExtraDwords, 10, excluded, BenchNow(), progress);
    benchmark::DoNotOptimize(scan.Birthdays.Count);
    users.Close();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScanUsers)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace vornix::bench
